#!/usr/bin/env python3
"""The figures of gaussbench_gui_bench as a table, from its JSON output:

    QT_QPA_PLATFORM=offscreen build-release/bin/gaussbench_gui_bench \
        --benchmark_out=gui.json --benchmark_out_format=json
    bench/gui_bench_table.py gui.json

Per command: the median over the repetitions (of each repetition's mean run),
the largest repetition mean, the slowest single run, and the median CPU time of
the program's thread per run (the machine may be shared).  A mark follows a
command over the targets: 16 ms median, 100 ms for any run.
"""
import json
import sys

MEDIAN_TARGET_MS = 16
RUN_LIMIT_MS = 100


def main(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    rows = {}
    errors = {}
    for b in data["benchmarks"]:
        name = b["run_name"].split("/iterations:")[0]
        if b.get("error_occurred"):
            errors[name] = b.get("error_message", "")
            continue
        if b.get("run_type") == "aggregate":
            rows.setdefault(name, {})[b["aggregate_name"]] = b
        else:  # one repetition (GB_GUI_BENCH_RUNS): the run is its own median and maximum
            rows.setdefault(name, {}).setdefault("median", b)
            rows[name].setdefault("max", b)
    print("| Command | median ms | max ms | slowest run ms | CPU ms (median) | |")
    print("|---|---:|---:|---:|---:|---|")
    over = 0
    for name, agg in rows.items():
        # The accessibility benchmarks report no maximum and no counters of
        # their own: their repetition figures stand in.
        median = agg.get("median", agg.get("mean"))
        worst = agg.get("max", median)
        slowest = worst.get("max_ms", worst["real_time"])
        cpu = median.get("cpu_ms", median["cpu_time"])
        mark = []
        if median["real_time"] > MEDIAN_TARGET_MS:
            mark.append("median > 16")
        if slowest > RUN_LIMIT_MS:
            mark.append("run > 100")
        over += bool(mark)
        print(f"| {name} | {median['real_time']:.2f} | {worst['real_time']:.2f} | {slowest:.1f} "
              f"| {cpu:.2f} | {', '.join(mark)} |")
    for name, message in errors.items():
        print(f"| {name} | failed: {message} | | | | |")
    print(f"\n{len(rows)} commands, {over} over a target, {len(errors)} failed.")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "gui.json")
