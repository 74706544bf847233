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

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$sheet" "$work/sheet" >out.txt 2>&1 || {
    cat out.txt
    fail "the sheet exits $?"
}
[[ -s "$work/sheet/UI-SettingsDialog.png" ]] || fail "no picture of the settings window"
grep -q "SeasonNotification: closes itself" "$work/sheet/index.html" || fail "the self-closing notice is not named"
finish
