# The sanitizer build: the program, the tools and every test built with AddressSanitizer and
# UndefinedBehaviorSanitizer, and every test run there. Sourced by scripts/test.
#
# Any report fails the run. Every sanitized process writes its reports into one folder instead of
# its standard error, so that a report counts even from a program whose exit status no one reads
# (Tarm.exe as Vestrel starts it, a child a test leaves behind); the run fails when the folder is
# not empty at the end.

vestrel_sanitizer_options() {
  local reports=$1
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$reports/asan"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
}

# Prints each report; fails when there is any.
vestrel_sanitizer_reports() {
  local reports=$1
  local report
  local found=0
  for report in "$reports"/*; do
    [ -e "$report" ] || continue
    echo "=== Sanitizer report $(basename "$report") ==="
    cat "$report"
    found=1
  done
  return "$found"
}

# Builds in the given folder and runs every test there, noting the results as scripts/lib/results.sh
# does. Tests that cannot run under a sanitizer (CTest label `unsanitizable`) skip themselves and
# count as skipped; they run on their own, so that their output says why.
vestrel_sanitized_build_and_test() {
  local build=$1
  local reports
  reports="$(pwd)/$build/sanitizer-reports"
  rm -rf "$reports"
  mkdir -p "$reports"
  # Under sway the programs run as another user where the tests run as root (see docs/sway.md):
  # their reports go here too.
  chmod 1777 "$reports"
  local status=0
  (
    vestrel_sanitizer_options "$reports"
    if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTREL_SANITIZE=ON \
      -DVESTREL_BENCHMARKS=OFF || ! cmake --build "$build" -j "$(nproc)"; then
      vestrel_result "the sanitizer build" failed
      exit 1
    fi
    local failed=0
    vestrel_ctest sanitized --test-dir "$build" --output-on-failure -j "$(nproc)" \
      -LE unsanitizable || failed=1
    vestrel_ctest unsanitizable --test-dir "$build" --verbose -L unsanitizable || failed=1
    exit "$failed"
  ) || status=1
  if vestrel_sanitizer_reports "$reports"; then
    vestrel_result "no sanitizer report" passed
  else
    vestrel_result "no sanitizer report" failed
    status=1
  fi
  return "$status"
}
