#!/usr/bin/python3
"""tools/solve-cluster against vexa-cli solve, on a local Dask cluster of two workers.

  solve_cluster_test.py VEXA_CLI SOLVE_CLUSTER
"""

import json
import logging
import os
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

# The Tornado of Debian 12 warns about an API that Dask still uses.
warnings.filterwarnings("ignore", category=DeprecationWarning)
try:
    from distributed import Client, LocalCluster  # noqa: E402
except ImportError:
    print("SKIP: no python3-distributed for /usr/bin/python3 (tools/deps.sh installs it)")
    sys.exit(77)

VEXA_CLI = ""
SOLVE_CLUSTER = ""
# A unit table this size keeps each unit's start quick; these positions need no more.
UNIT_MEMORY = ["--memory", "16"]


def run(command, timeout=240):
    return subprocess.run(command, capture_output=True, text=True, timeout=timeout, stdin=subprocess.DEVNULL)


def vexa_solve(board, moves, all_lines):
    done = run([VEXA_CLI, "solve", board, "--moves", moves, "--json", "--threads", "1"] +
               (["--all"] if all_lines else []))
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout)


def cluster_solve(board, moves, *options):
    done = run([SOLVE_CLUSTER, board, "--moves", moves, "--json", "--vexa-cli", VEXA_CLI] + UNIT_MEMORY +
               list(options))
    return done, (json.loads(done.stdout) if done.returncode == 0 else None)


class SolveClusterTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # One cluster for the tests that reach it by --scheduler, so that only one pays
        # for starting its own.
        cls.cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                   silence_logs=logging.CRITICAL)
        cls.client = Client(cls.cluster)
        cls.scheduler = ["--scheduler", cls.cluster.scheduler_address]

    @classmethod
    def tearDownClass(cls):
        cls.client.close()
        cls.cluster.close()

    def expect_same_answer(self, board, moves, options, all_lines):
        expected = vexa_solve(board, moves, all_lines)
        done, got = cluster_solve(board, moves, *options, *(["--all"] if all_lines else []))
        self.assertEqual(done.returncode, 0, done.stderr)
        case = f"{board} --moves {moves} {' '.join(options)} all={all_lines}"
        self.assertEqual(got["result"], expected["result"], case)
        self.assertEqual(got["line"], expected["line"], case)
        self.assertEqual(got.get("winning_lines"), expected.get("winning_lines"), case)
        self.assertEqual(got["to_move"], expected["to_move"], case)
        return got

    def test_answers_and_every_winning_line_as_vexa_cli_gives_them(self):
        # A won position split two plies deep, where most units are never needed, and
        # the same with every winning line, where none may be dropped; a lost one; and
        # one whose units are mostly twins, as a line through the centre keeps the
        # board's symmetries.
        cases = [
            ("7x6", "1,0,h", "2", False),
            ("7x6", "1,0,h", "1", True),
            ("7x6", "1,1,v", "1", False),
            ("8x8", "3,3,r", "1", True),
        ]
        for board, moves, depth, all_lines in cases:
            got = self.expect_same_answer(board, moves, self.scheduler + ["--depth", depth], all_lines)
            units = got["units"]
            self.assertGreater(units["solved"], 0)
            # What the benchmark reads the overhead from.
            self.assertGreater(units["cpu_seconds"], 0)
            self.assertGreaterEqual(units["seconds"], units["longest_seconds"])

    def test_units_no_longer_needed_are_ended_mid_run(self):
        with tempfile.TemporaryDirectory() as folder:
            # Solves only the unit behind the winning first line, the first in the
            # search's order; every other unit would take minutes.
            pids = os.path.join(folder, "pids")
            wrapper = os.path.join(folder, "slow-vexa-cli")
            with open(wrapper, "w") as script:
                script.write(f'#!/bin/sh\ncase " $* " in *" --split "*|*" 1,0,h 2,2,h "*) exec "{VEXA_CLI}" "$@";; esac\n'
                             f'echo $$ >>"{pids}"\nexec sleep 300\n')
            os.chmod(wrapper, stat.S_IRWXU)
            started = time.monotonic()
            done = run([SOLVE_CLUSTER, "7x6", "--moves", "1,0,h", "--depth", "1", "--json", "--vexa-cli", wrapper] +
                       self.scheduler, timeout=120)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertLess(time.monotonic() - started, 60)
            self.assertEqual(json.loads(done.stdout)["line"], {"x": 2, "y": 2, "direction": "h"})
            with open(pids) as started_units:
                for pid in map(int, started_units):
                    with self.assertRaises(ProcessLookupError, msg=f"unit process {pid} still runs"):
                        os.kill(pid, 0)

    def test_a_local_cluster_of_its_own_gives_the_same_text(self):
        expected = run([VEXA_CLI, "solve", "7x6", "--moves", "1,1,v", "--all"]).stdout
        done = run([SOLVE_CLUSTER, "7x6", "--moves", "1,1,v", "--all", "--local-workers", "2", "--depth", "1",
                    "--vexa-cli", VEXA_CLI] + UNIT_MEMORY)
        self.assertEqual(done.returncode, 0, done.stderr)
        # The same lines up to the figures, which differ; then the units.
        head = expected[:expected.index("Nodes: ")]
        self.assertTrue(done.stdout.startswith(head), done.stdout)
        self.assertRegex(done.stdout, r"\nUnits: \d+ at depth 1, \d+ solved, ")

    def test_a_worker_killed_mid_unit_changes_nothing(self):
        board, moves = "8x8", "2,2,v"
        expected = vexa_solve(board, moves, False)
        command = [SOLVE_CLUSTER, board, "--moves", moves, "--json", "--depth", "1", "--vexa-cli", VEXA_CLI]
        driver = subprocess.Popen(command + UNIT_MEMORY + self.scheduler, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True)
        killed = self.kill_a_busy_worker(driver)
        out, err = driver.communicate(timeout=240)
        self.assertTrue(killed, "no worker was ever busy")
        self.assertEqual(driver.returncode, 0, err)
        got = json.loads(out)
        self.assertEqual((got["result"], got["line"]), (expected["result"], expected["line"]))
        self.assertEqual(got["units"]["solved"], got["units"]["total"])

    def kill_a_busy_worker(self, driver):
        """Kills the process of a worker while it solves a unit; the nanny starts another."""
        pids = self.client.run(os.getpid)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and driver.poll() is None:
            for address, keys in self.client.processing().items():
                if keys and address in pids:
                    os.kill(pids[address], signal.SIGKILL)
                    return True
            time.sleep(0.05)
        return False

    def test_a_failing_unit_fails_the_whole_solve_with_its_message(self):
        with tempfile.TemporaryDirectory() as folder:
            # Splits as vexa-cli does, and fails every unit.
            wrapper = os.path.join(folder, "failing-vexa-cli")
            with open(wrapper, "w") as script:
                script.write(f'#!/bin/sh\ncase " $* " in *" --split "*) exec "{VEXA_CLI}" "$@";; esac\n'
                             'echo "vexa-cli: disk on fire" >&2\nexit 1\n')
            os.chmod(wrapper, stat.S_IRWXU)
            done = run([SOLVE_CLUSTER, "7x6", "--moves", "1,0,h", "--depth", "1", "--vexa-cli", wrapper] +
                       self.scheduler)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout, "")
        self.assertIn("disk on fire", done.stderr)
        self.assertIn("unit ", done.stderr)

    def test_time_running_out_is_unknown_with_exit_zero(self):
        done = run([SOLVE_CLUSTER, "9x9", "--moves", "1,1,h", "--time-limit", "1", "--depth", "1", "--vexa-cli",
                    VEXA_CLI] + UNIT_MEMORY + self.scheduler)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("Result: unknown (time limit reached; proven so far: ", done.stdout)
        self.assertNotIn("Winning line:", done.stdout)

    def test_bad_input_is_refused_with_a_reason(self):
        cases = [
            ["6x6", "--depth", "0"],
            ["6x6", "--depth", "9"],
            ["6x6", "--depth", "two"],
            ["6x6", "--local-workers", "0"],
            ["6x6", "--time-limit", "-1"],
            ["6x6", "--time-limit", "nan"],
            ["6x6", "--memory", "0"],
            ["6x6", "--local-workers", "2", "--scheduler", "tcp://localhost:1"],
            ["6x6", "--moves", "9,9,h"],
            ["no-such-board-file"],
            ["--moves", "1,1,h"],
            ["6x6", "--moves", "-"],
        ]
        for args in cases:
            done = run([SOLVE_CLUSTER] + args + ["--vexa-cli", VEXA_CLI])
            self.assertEqual(done.returncode, 2, args)
            self.assertEqual(done.stdout, "", args)
            self.assertTrue(done.stderr.startswith("solve-cluster: "), (args, done.stderr))


if __name__ == "__main__":
    VEXA_CLI, SOLVE_CLUSTER = (os.path.abspath(path) for path in sys.argv[1:3])
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
