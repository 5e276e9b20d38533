#!/usr/bin/env bash
# The data-key check: on a small tree whose keys all name declared items it
# passes; a misspelt key, a path with one unknown component and a key under
# a class declared only by InsertItem are judged as they should be, with the
# key's place named; keys in comments and in the test folders are not read;
# on the repository itself it passes.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$here/scripts/check-data-keys.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

tree="$work/tree"
mkdir -p "$tree/model" "$tree/frames" "$tree/tests"
cat > "$tree/model/Types.cpp" <<'CPP'
DataItem DC_ROW_items[] = {
    {"Plocha", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Výška", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
DataItem DC_BUILDING_items[] = {
    {"Podlazi", DT_LIST, &DC_ROW, 0, 0, 1, nullptr},
    {"Opotrebeni", DT_DATA_OBJECT, &DC_WEAR, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
void Defaults(TKaDataClassObject* d) { d->SetDouble("Výška", 3.0); }
void Extend(TKaDataClass* c) { c->InsertItem("Stari", DT_WORD); }
CPP
cat > "$tree/frames/Frame.cpp" <<'CPP'
double Area(TKaDataObject* d)
{
    // GetDouble("Not read") in a comment is no key.
    /* nor SetString("This one", x) */
    double v = d->GetExpression("Plocha").Evaluate() + d->GetDouble("Opotrebeni.Stari");
    v += d->GetDouble("Podlazi.%.Výška", 2) + d->GetDouble("Podlazi.#3.Výška");
    const char* text = "GetDouble(\"Quoted\")";
    return v + d->GetWord(name) + (text ? 0 : 1);
}
CPP
# The tests' own classes and keys are theirs.
printf 'void T(TKaDataObject* d) { d->GetDouble("Only in a test"); }\n' > "$tree/tests/test_frame.cpp"

out="$(python3 "$check" --root "$tree" 2>&1)"; rc=$?
[ $rc -eq 0 ] || fail "a tree whose keys are declared: exit $rc, output: $out"

# A misspelt item and a path with one unknown component.
cat >> "$tree/frames/Frame.cpp" <<'CPP'
void Split(TKaDataObject* d)
{
    d->GetList("Podlazi");
    d->GetDouble("Zplocha");
    d->SetExpression("Podlazi.%.OP patra", TKaExpression("1"), 0);
}
CPP
out="$(python3 "$check" --root "$tree" 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "two unknown keys: exit $rc (1 expected), output: $out"
grep -qF 'frames/Frame.cpp:13: GetDouble("Zplocha"): no data class declares "Zplocha"' <<<"$out" ||
  fail "the misspelt key's place is not named: $out"
grep -qF 'frames/Frame.cpp:14: SetExpression("Podlazi.%.OP patra"): no data class declares "OP patra"' <<<"$out" ||
  fail "the unknown component is not named: $out"
[ "$(grep -c 'no data class declares' <<<"$out")" -eq 2 ] || fail "two faults expected: $out"

# Declaring the two items mends the tree.
sed -i 's/    {"Výška", DT_DOUBLE/    {"Zplocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},\n    {"OP patra", DT_EXPRESSION, 0, 0, 0, 1, nullptr},\n&/' \
  "$tree/model/Types.cpp"
out="$(python3 "$check" --root "$tree" 2>&1)"; rc=$?
[ $rc -eq 0 ] || fail "the mended tree: exit $rc, output: $out"

# CreateDataObject is an accessor too.
printf 'void C(TKaDataObject* d) { d->CreateDataObject("Objednatel"); }\n' > "$tree/frames/Create.cpp"
out="$(python3 "$check" --root "$tree" 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "an undeclared sub-object: exit $rc (1 expected)"
grep -qF 'frames/Create.cpp:1: CreateDataObject("Objednatel")' <<<"$out" || fail "the sub-object is not named: $out"
rm "$tree/frames/Create.cpp"

# The repository itself.
out="$(python3 "$check" --root "$here" 2>&1)"; rc=$?
[ $rc -eq 0 ] || fail "the repository: exit $rc, output: $out"

[ $failures -eq 0 ] && echo "check-data-keys: all cases passed"
exit $((failures > 0))
