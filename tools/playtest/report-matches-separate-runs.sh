#!/bin/sh
# The difficulty report on three levels with three seeds: its games.csv holds the outcomes that
# separate bot runs of the same games print, and levels.csv the win rates those outcomes give.
# usage: report-matches-separate-runs.sh ORCHARD_PLAYTEST WORK_FOLDER
playtest=$1
dir=$2
rm -rf "$dir" && mkdir -p "$dir" || exit 1
# The rules of the curve speak of the whole journey; on three levels only the files matter here.
"$playtest" --report "$dir/report" --levels 1-3 --seeds 1-3 --jobs 2 > "$dir/summary" 2>&1
for f in levels.csv games.csv difficulty.png; do
    test -s "$dir/report/$f" || { echo "the report wrote no $f"; exit 1; }
done
grep -q '^chapter 1: 3 levels' "$dir/summary" || { echo "no summary of chapter 1"; cat "$dir/summary"; exit 1; }
for level in 1 2 3; do
    for seed in 1 2 3; do
        "$playtest" --level $level --seed $seed --quiet |
            sed -n -e 's/^level \([0-9]*\) seed \([0-9]*\): .*: won score \([0-9]*\) stars \([0-9]*\).*/\1,\2,won,\3,\4/p' \
                -e 's/^level \([0-9]*\) seed \([0-9]*\): .*: lost.*/\1,\2,lost,0,0/p'
    done
done > "$dir/separate"
tail -n +2 "$dir/report/games.csv" | cut -d, -f1-5 > "$dir/reported"
cmp "$dir/reported" "$dir/separate" || { diff "$dir/reported" "$dir/separate"; exit 1; }
awk -F, '{ games[$1]++; if ($3 == "won") wins[$1]++ }
         END { for (l = 1; l <= 3; l++) printf "%d,%.1f\n", l, 100 * wins[l] / games[l] }' "$dir/separate" > "$dir/rates"
tail -n +2 "$dir/report/levels.csv" | cut -d, -f1,5 | cmp - "$dir/rates" || { echo "win rates differ"; exit 1; }
