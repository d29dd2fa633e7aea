"""Orca, the screen reader, listening on the test's accessibility bus: its speech goes through
speech-dispatcher to the dummy output module, and what it says is read from its debug log.

Orca opens its debug file as a plain Python text file, which holds what it writes in a buffer of
some kilobytes unless the file is a terminal; so the log goes to a pseudo-terminal, line by line,
and a thread here keeps reading it lest Orca wait on a full terminal.
"""

import os
import re
import signal
import subprocess
import threading
import tty

# Orca's log line for each utterance: the text, then the voice it is said in.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'(\s*\{.*\})?$")
STARTED = "ORCA: Startup complete"


class Orca:
    def __init__(self, wait_until):
        self._wait_until = wait_until
        self._log = []
        self._lock = threading.Lock()
        config = os.path.join(os.environ["XDG_CONFIG_HOME"], "speech-dispatcher")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "speechd.conf"), "w") as f:
            f.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n')
        master, terminal = os.openpty()
        tty.setraw(terminal)
        # Held open while Orca runs: the terminal stays up between its opening and Orca's.
        self._master, self._terminal = master, terminal
        data = os.environ["XDG_DATA_HOME"]
        self._output = open(os.path.join(data, "orca.out"), "w")
        # Orca does not start while another Orca of this user runs anywhere on the machine, as
        # one in a test running alongside: each gets a process namespace of its own, whose end
        # also ends the speech server Orca started.
        self.process = subprocess.Popen(
            ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child",
             "orca", "--debug-file", os.ttyname(terminal),
             "--user-prefs", os.path.join(data, "orca")],
            stdin=subprocess.DEVNULL, stdout=self._output, stderr=subprocess.STDOUT)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        try:
            wait_until("Orca to start", lambda: STARTED in self.log())
        except Exception:
            self.stop()
            raise

    def _read(self):
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:  # the terminal closed with Orca
                return
            if not chunk:
                return
            with self._lock:
                self._log.append(chunk.decode("utf-8", "replace"))

    def log(self):
        with self._lock:
            return "".join(self._log)

    def mark(self):
        """A place in the log, to hear what Orca says from then on."""
        return len(self.log())

    def said(self, since):
        """Each utterance Orca sent to speech since a mark, in order."""
        found = (UTTERANCE.search(line) for line in self.log()[since:].splitlines())
        return [m.group(1) for m in found if m]

    def wait_to_say(self, what, since, condition):
        return self._wait_until("Orca to say %s" % what,
                                lambda: any(condition(u) for u in self.said(since)))

    def stop(self):
        if self.process.returncode is not None:
            return
        # Orca is killed, and its namespace with it, while unshare waits for it, so that unshare
        # is the one to collect it.
        with open("/proc/%d/task/%d/children" % (self.process.pid, self.process.pid)) as f:
            for child in f.read().split():
                os.kill(int(child), signal.SIGKILL)
        self.process.wait()
        os.close(self._terminal)
        self._reader.join()
        os.close(self._master)
        self._output.close()
        # Kept beside the test's other files, for what Orca made of each event.
        with open(os.path.join(os.environ["XDG_DATA_HOME"], "orca-debug.log"), "w") as f:
            f.write(self.log())
