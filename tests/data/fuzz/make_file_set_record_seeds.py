#!/usr/bin/env python3
"""Writes the hand-made inputs of the file-set record check into file_set_record/.

Each input lays out a disk and a record as a crash of the small set of the record tests leaves
them (FileSetScenario: a copy at b.bak, a.spf and c.MPF replaced, new.spf made, stale.spf
removed), in the input layout that fuzz/checks/FileSetRecordInput.h reads: the tables below are
that header's, by position.
"""
import os

NAMES = ["a.spf", "b.bak", "c.MPF", "new.spf", "stale.spf",
         ".a.spf.Qa12Zx", ".b.bak.Qb12Zx", ".c.MPF.Qc12Zx", ".new.spf.Qn12Zx",
         ".stale.spf.Qs12Zx", ".MorvSt0001",
         ".MorvKa0001.old", ".MorvKb0002.old", ".MorvKc0003.old", ".MorvKd0004.old",
         "a.spf.1.bak", "a.spf.2.bak", "b.bak.1.bak", "c.MPF.1.bak", "stale.spf.1.bak",
         "MorvKa0001.old", "notes.txt", "sub", "link"]
CONTENTS = ["A0", "A1", "B0", "C0", "C1", "N1", "S0", "OTHER", "A1 cut", "A0 cut", "empty",
            "link"]
KINDS = ["S", "R", "K", "N", "V", "C", "X", "U", "D", "B", "A", "Z"]
VERSION1_KINDS = ["S", "R", "K", "C"]
HARD_LINK, FOLDER = len(CONTENTS), len(CONTENTS) + 1
KEPT = {"b.bak": 0, "a.spf": 1, "c.MPF": 2, "stale.spf": 3}  # .MorvK?000n.old by entry
OWN_STAGED = 0  # a staged field byte: the own staged name of the entry's file


def name(n, folder=0):
    return folder * len(NAMES) + NAMES.index(n)


def any_name(n, folder=0):
    """A name field byte that names n itself, whatever the entry."""
    return 0xC0 + name(n, folder)


def fresh_target(n):
    """A target field byte of a fresh entry: one of the set's files in the first folder."""
    return 2 * NAMES.index(n)


def disk(steps):
    out = [len(steps)]
    for n, state in steps:
        if isinstance(state, tuple):  # a second name of another
            out += [name(n), HARD_LINK, name(state[1])]
        elif state == "folder":
            out += [name(n), FOLDER]
        else:
            out += [name(n), CONTENTS.index(state)]
    return out


# The record of the set up to its renames: five entries, their kept names, then C.
SET_LINES = [
    ["S", 0, fresh_target("b.bak"), OWN_STAGED, CONTENTS.index("A0")],
    ["S", 1, fresh_target("a.spf"), OWN_STAGED, CONTENTS.index("A1")],
    ["S", 2, fresh_target("new.spf"), OWN_STAGED, CONTENTS.index("N1")],
    ["S", 3, fresh_target("c.MPF"), OWN_STAGED, CONTENTS.index("C1")],
    ["R", 4, fresh_target("stale.spf")],
    ["K", 0, 0, KEPT["b.bak"], CONTENTS.index("B0")],
    ["K", 1, 0, KEPT["a.spf"], CONTENTS.index("A0")],
    ["N", 2, 0],
    ["K", 3, 0, KEPT["c.MPF"], CONTENTS.index("C0")],
    ["K", 4, 0, KEPT["stale.spf"], CONTENTS.index("S0")],
    ["C"],
]


def failing_call(n):
    """The last byte of an input: the first finishing's n-th rename, removal or write fails."""
    return [4 * (n - 1) + 3]


def record(lines, making=0, header=0, damage=()):
    out = [making, header, len(lines)]
    kinds = VERSION1_KINDS if header == 5 else KINDS
    for line in lines:
        out += [kinds.index(line[0])] + line[1:]
    out += [4 + len(damage) if damage else 0]
    for d in damage:
        out += d
    return out


def kept(entry):
    return ".MorvK%s000%d.old" % ("abcd"[entry], entry + 1)


# Two of the four renames made (b.bak and a.spf in place): the old bytes of each are at hand.
CUT_IN_RENAMES = [
    ("b.bak", "A0"), ("a.spf", "A1"), ("c.MPF", "C0"), ("stale.spf", "S0"),
    (".new.spf.Qn12Zx", "N1"), (".c.MPF.Qc12Zx", "C1"),
    (kept(0), "B0"), (kept(1), "A0"),
    (kept(2), ("link", "c.MPF")), (kept(3), ("link", "stale.spf")),
]
SEEDS = {
    # The finishing goes back.
    "cut_short_in_its_renames": [0] + disk(CUT_IN_RENAMES) + record(SET_LINES),
    # The set's own roll-back put a.spf back before the crash: back again.
    "cut_short_rolling_back": [0] + disk(
        [s for s in CUT_IN_RENAMES if s[0] not in ("a.spf", kept(1))] + [("a.spf", "A0")])
    + record(SET_LINES + [["U"], ["U"]]),
    # Every file in place: ahead, the stale file and the kept names go.
    "every_file_in_place": [0] + disk([
        ("b.bak", "A0"), ("a.spf", "A1"), ("new.spf", "N1"), ("c.MPF", "C1"),
        ("stale.spf", "S0"), (kept(0), "B0"), (kept(1), "A0"), (kept(2), "C0"),
        (kept(3), ("link", "stale.spf"))]) + record(SET_LINES + [["D"]]),
    # A byte in its middle changed: the lines after it tell where names lie, the set is
    # left as it is and its kept bytes are moved into sight.
    "a_damaged_line": [0] + disk(CUT_IN_RENAMES) + record(
        SET_LINES, damage=[[1, 0x03, 0x20, 0x01]]),
    # A record of the first version: left alone.
    "first_version": [0] + disk(CUT_IN_RENAMES) + record([
        ["S", fresh_target("a.spf"), OWN_STAGED, CONTENTS.index("A1")],
        ["K", 0, KEPT["a.spf"]],
        ["C"]], header=5),
    # Two records, the second one others may write: only the first is taken.
    "a_record_others_may_write": [3] + disk(CUT_IN_RENAMES) + record(SET_LINES)
    + record(SET_LINES + [["D"]], making=7),
    # An entry named anew: a.spf's K line, then an N line that takes its place (the file was gone
    # when its old bytes were to be kept). Going back, a.spf goes as a new file and b.bak gets its
    # old bytes back: the bytes A0 go with b.bak's new ones, old bytes of no entry any more.
    "an_entry_named_anew": [0] + disk([s for s in CUT_IN_RENAMES if s[0] != kept(1)]) + record(
        SET_LINES[:6] + [["K", 1, 0, KEPT["c.MPF"], CONTENTS.index("A0")], ["N", 1, 0]]
        + SET_LINES[8:]),
    # A fault of the finishing: a stray line after the set's way (U, written twice), c.MPF
    # written since the crash. Going back, the finishing moves c.MPF's old bytes into sight and
    # adds their V line after the stray one; its sixth call, the rename that puts a.spf back,
    # fails. Its record now reads as damaged (a line that does not prove itself before another),
    # and the next finishing leaves the set as it is: b.bak old, a.spf new.
    "a_line_in_sight_after_a_stray_line": [0] + disk(
        [s for s in CUT_IN_RENAMES if s[0] not in ("c.MPF", kept(2))]
        + [("c.MPF", "OTHER"), (kept(2), "C0")])
    + record(SET_LINES + [["U"], ["U"]], damage=[[3, 0, 0, 1, ord("x")]]) + failing_call(6),
    # The same fault where the crash tore the second line of the way: the V line joins the torn
    # one and is lost, so that the next finishing, which takes the set back, no longer names
    # c.MPF, whose old bytes are in sight at c.MPF.1.bak.
    "a_line_in_sight_after_a_torn_way_line": [0] + disk(
        [s for s in CUT_IN_RENAMES if s[0] not in ("c.MPF", kept(2))]
        + [("c.MPF", "OTHER"), (kept(2), "C0")])
    + record(SET_LINES + [["U"]], damage=[[2, 0, 5, KINDS.index("U")]]) + failing_call(6),
    # A fault of the finishing: a damaged record (a stray line before another), left as it is,
    # and two kept names no record gives. The finishing moves them into sight, but the second
    # rename fails; the next finishing moves the other one and names only that one, not the one
    # moved before, which no line of the record names.
    "orphans_moved_into_sight_before_a_failing_call": [0] + disk(
        [(kept(0), "OTHER"), (kept(3), "N1")])
    + record([SET_LINES[1]], damage=[[3, 0, 0, 1, ord("x")], [3, 0, 0, 1, ord("y")]])
    + failing_call(3),
    # A fault of the finishing: a kept name no record gives, .MorvKd0004.old, is a second name of
    # the staged file of another set (new.spf). Both records are damaged and left as they are.
    # The finishing of the newer one, taken first, removes the kept name as a second name of a
    # file that stays; the finishing of the older one then removes its staged file, and the bytes
    # are gone.
    "an_orphan_that_is_a_second_name_of_a_staged_file": [3] + disk(
        [(kept(3), "N1"), (".new.spf.Qn12Zx", ("link", kept(3)))])
    + record([["S", 0, fresh_target("new.spf"), OWN_STAGED, CONTENTS.index("N1")]],
             damage=[[3, 0, 0, 1, ord("x")], [3, 0, 0, 1, ord("y")]])
    + record([SET_LINES[1]], damage=[[3, 0, 0, 1, ord("x")], [3, 0, 0, 1, ord("y")]]),
    # A fault of the finishing: a kept name that is the entry's file itself is taken for a second
    # name of it and removed, though it holds other bytes than its K line gives, and though a
    # first version's record is left alone.
    "kept_name_that_is_its_file": [0] + disk([(kept(0), "OTHER")]) + record([
        ["R", 0, any_name(kept(0))],
        ["K", 0, 0, any_name(kept(0)), CONTENTS.index("A0")]]),
    "kept_name_that_is_its_file_first_version": [0] + disk([(kept(0), "OTHER")]) + record([
        ["R", any_name(kept(0))],
        ["K", 0, any_name(kept(0))]], header=5),
}

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "file_set_record")
os.makedirs(folder, exist_ok=True)
for seed, data in SEEDS.items():
    with open(os.path.join(folder, seed), "wb") as f:
        f.write(bytes(data))
