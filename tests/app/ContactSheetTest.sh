#!/usr/bin/env bash
# ContactSheetTest.sh SHEET: the contact sheet's command line, and a whole sheet drawn at the reference
# size, the window that closes itself on purpose counted as drawn as meant.
source "$(dirname "$0")/GameScript.sh" "$1"
sheet=$game
cd "$work" || exit 1

"$sheet" --help >help.txt 2>&1 || fail "--help exits $?"
grep -q "^usage: bubble_contact_sheet DIR \[--size WIDTHxHEIGHT\]$" help.txt || fail "--help shows no usage line"
[[ -e --help ]] && fail "--help made a folder"
"$sheet" -h >/dev/null 2>&1 || fail "-h exits $?"

"$sheet" --size 1080x1920 >/dev/null 2>&1
[[ $? -eq 2 ]] || fail "an option in the folder's place is not a usage error"
[[ -e --size ]] && fail "an option in the folder's place made a folder"
"$sheet" >/dev/null 2>&1
[[ $? -eq 2 ]] || fail "no folder is not a usage error"

# A size is WIDTHxHEIGHT whole, each side 100-4096; anything else is refused before a folder is made.
for size in 1080x1920junk 1080x +1080x1920 " 1080x1920" 1080x99 5000x1920 x1920 1080X1920 1080x1920x1; do
    "$sheet" "$work/bad" --size "$size" >/dev/null 2>err.txt
    status=$?
    [[ $status -eq 2 ]] || fail "--size '$size' exits $status"
    grep -q "^bubble_contact_sheet: --size: $size is not WIDTHxHEIGHT" err.txt || fail "--size '$size' says: $(cat err.txt)"
done
[[ -e "$work/bad" ]] && fail "a bad size made the folder"

# A folder that cannot be made: under a file, and where a file stands.
touch "$work/plain"
for folder in "$work/plain/sheet" "$work/plain"; do
    "$sheet" "$folder" >/dev/null 2>err.txt
    status=$?
    [[ $status -eq 2 ]] || fail "the folder $folder exits $status"
    grep -q "^bubble_contact_sheet: the folder $folder cannot be made: " err.txt || fail "$folder says: $(cat err.txt)"
done

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$sheet" "$work/sheet" >out.txt 2>&1 || {
    cat out.txt
    fail "the sheet exits $?"
}
[[ -s "$work/sheet/UI-SettingsDialog.png" ]] || fail "no picture of the settings window"
grep -q "SeasonNotification: closes itself" "$work/sheet/index.html" || fail "the self-closing notice is not named"
finish
