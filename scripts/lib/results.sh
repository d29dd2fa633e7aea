# The tally of a scripts/test run. Every CTest run keeps its JUnit report in one folder, and every
# other check (a fuzzer, the sanitizer reports) notes its outcome there; the run closes with one
# line that counts them all, so that the last line of the log says how many tests ran and how
# they ended. A test that failed is never run again: its failure is a fault to find.

vestrel_results_start() {
  VESTREL_RESULTS="$(pwd)/$1"
  export VESTREL_RESULTS
  rm -rf "$VESTREL_RESULTS"
  mkdir -p "$VESTREL_RESULTS"
}

# Runs ctest with the arguments and keeps its report under the name. A run that fails with no
# failing test in its report (no test matched, a test could not start) counts as a failed check.
vestrel_ctest() {
  local name=$1
  shift
  local report="$VESTREL_RESULTS/$name.xml"
  ctest "$@" --no-tests=error --output-junit "$report" && return 0
  grep -q 'status="fail"' "$report" 2>/dev/null || vestrel_result "ctest run $name" failed
  return 1
}

# Notes the outcome of a check that is no CTest test: passed, failed or skipped. Outside a tallied
# run (scripts/fuzz on its own) the log alone tells it.
vestrel_result() {
  if [ -n "${VESTREL_RESULTS:-}" ]; then
    echo "$2 $1" >>"$VESTREL_RESULTS/checks.txt"
  fi
}

# How many lines of the file match the pattern; 0 also when the file has none.
vestrel_count() {
  grep -Ec "$1" "$2" || true
}

# Lists every failed test and check with the lines of its output that say why, so that the end of
# a long log names what failed without scrolling back through it.
vestrel_results_failures() {
  local report
  for report in "$VESTREL_RESULTS"/*.xml; do
    [ -e "$report" ] || continue
    /usr/bin/python3 - "$report" <<'PY'
import re, sys, xml.etree.ElementTree as ET
run = sys.argv[1].rsplit("/", 1)[-1][:-4]
why = re.compile(r"Failure|error|Error|FAILED|Expected|Which is|Value of|Actual|timed out|Timeout|==ERROR")
for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    if case.get("status") != "fail":
        continue
    print(f"FAILED in the {run} run: {case.get('name')}")
    out = case.findtext("system-out") or ""
    # A GoogleTest failure runs from its "Failure" line to the next blank or bracketed one, and
    # its message's own lines (which tiles, which pixels) are what tells a fault from a slow run.
    lines, in_failure = [], False
    for l in out.splitlines():
        if l.rstrip().endswith("Failure"):
            in_failure = True
        elif in_failure and (not l.strip() or l.startswith("[")):
            in_failure = False
        if in_failure or why.search(l):
            lines.append(l)
    for line in lines[:40]:
        print("    " + line[:300])
PY
  done
  local checks="$VESTREL_RESULTS/checks.txt"
  [ -e "$checks" ] && sed -n 's/^failed /FAILED check: /p' "$checks"
  return 0
}

# Prints "N passed, N failed, N skipped" over every report and check; fails when any failed.
vestrel_results_summary() {
  vestrel_results_failures
  local passed=0 failed=0 skipped=0 report
  for report in "$VESTREL_RESULTS"/*.xml; do
    [ -e "$report" ] || continue
    passed=$((passed + $(vestrel_count '<testcase .*status="run"' "$report")))
    failed=$((failed + $(vestrel_count '<testcase .*status="fail"' "$report")))
    skipped=$((skipped + $(vestrel_count '<testcase .*status="(notrun|disabled)"' "$report")))
  done
  local checks="$VESTREL_RESULTS/checks.txt"
  if [ -e "$checks" ]; then
    passed=$((passed + $(vestrel_count '^passed ' "$checks")))
    failed=$((failed + $(vestrel_count '^failed ' "$checks")))
    skipped=$((skipped + $(vestrel_count '^skipped ' "$checks")))
  fi
  echo "$passed passed, $failed failed, $skipped skipped"
  [ "$failed" -eq 0 ]
}
