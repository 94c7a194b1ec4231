#!/usr/bin/env python3
"""Writes core/fades/QVXFadeCurveTables.cpp, the built-in gain tables of the fade curve law.

The tables have the layout the fade curve law expects: 210 REAPER curves of 21 gains each,
and a native fade-in and a native fade-out table of 148 Pro Tools curves of 101 gains each.
We do not have the gains measured from either application. Rows whose gains follow from a
known law are computed from that law ("exact"). Every other row is computed from the
nearest known law ("approximation") and says so in a comment beside it; none of them is
measured data. Replace the approximated rows when measured gains become available.

Python 3 standard library only. Usage: scripts/generate_fade_tables.py [output.cpp]
"""

import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUTPUT = os.path.join(ROOT, "core", "fades", "QVXFadeCurveTables.cpp")

X21 = [k / 20 for k in range(21)]
X101 = [k / 100 for k in range(101)]

# REAPER family 1 at curvature -1, known to six decimals; family 1.1 at -1 holds the same
# values, and the analytic law of families 1 and 1.5 bends towards it for negative curvature.
FAMILY1_AT_MINUS_ONE = [
    0.0, 0.580155, 0.754674, 0.852942, 0.912265, 0.948624, 0.970748, 0.983939, 0.991566,
    0.995805, 0.998045, 0.999159, 0.999672, 0.999887, 0.999967, 0.999992, 0.999999, 1.0,
    1.0, 1.0, 1.0,
]

DEFAULT_TAIL = [1.0, 0.0, 0.0, 1.0, 0.0, 0.0]
CURVATURES_21 = [round(k / 10 - 1, 1) for k in range(21)]  # -1.0 ... 1.0 by 0.1
CURVATURES_5 = [-1.0, -0.5, 0.0, 0.5, 1.0]


# ---- REAPER side -------------------------------------------------------------------------

def base_linear(x):
    return x


def base_quadratic(x):
    return 1 - math.pow(1 - x, 2)


def base_sine(x):
    return math.sin(math.pi / 2 * x)


def base_cubic(x):
    return 3 * x * x - 2 * x * x * x


def base_quartic_s(x):
    return 8 * math.pow(x, 4) if x <= 0.5 else 1 - 8 * math.pow(1 - x, 4)


def classic_row(base, p, curvature, negative_shape=None):
    """The REAPER curvature law: the base curve bent towards x^p (curvature >= 0) or towards
    1 - (1 - x)^p, or a given row, (curvature < 0) by the magnitude of the curvature."""
    w = abs(curvature)
    gains = []
    for k, x in enumerate(X21):
        if curvature >= 0:
            shape = math.pow(x, p)
        elif negative_shape is not None:
            shape = negative_shape[k]
        else:
            shape = 1 - math.pow(1 - x, p)
        gains.append(shape * w + base(x) * (1 - w))
    return gains


def classic_family_row(family, curvature):
    """(gains, exact?) of a classic (not new-parameters) REAPER curve."""
    if family in (0.0, 3.0, 4.0):
        return classic_row(base_linear, 4, curvature), True
    if family in (1.0, 1.5):
        return classic_row(base_quadratic, 4, curvature, FAMILY1_AT_MINUS_ONE), True
    if family == 2.0:
        return classic_row(base_linear, 2, curvature), True
    if family == 1.1:
        # Known only at curvature -1 (the family-1 row); at curvature 0 the fixed native
        # equivalent of family 1.1 is the equal-power sine, so that is the base curve here.
        return classic_row(base_sine, 4, curvature, FAMILY1_AT_MINUS_ONE), curvature == -1.0
    if family in (5.0, 5.5):
        return classic_row(base_cubic, 4, curvature), curvature == 0.0
    if family == 5.1:
        return classic_row(base_quartic_s, 4, curvature), curvature == 0.0
    raise ValueError(family)


def shape_law(s, y):
    """New parameters, shape s at tension 0: x^4, x^2, x, 1-(1-x)^2, 1-(1-x)^4 for
    s = -1, -0.5, 0, 0.5, 1; the exponent 4^|s| between them."""
    if s == 0:
        return y
    e = math.pow(4, abs(s))
    return math.pow(y, e) if s < 0 else 1 - math.pow(1 - y, e)


def tension_s(p, x):
    return math.pow(2, p - 1) * math.pow(x, p) if x <= 0.5 else 1 - math.pow(2, p - 1) * math.pow(1 - x, p)


def tension_law(t, x):
    """New parameters, shape 0: x, 2x^2 | 1-2(1-x)^2 and 8x^4 | 1-8(1-x)^4 at tension 0, 0.5
    and 1; tension 0.25 lies halfway between the first two, so tensions in between are
    linear blends of the neighbouring known curves."""
    if t <= 0.5:
        a = 2 * t
        return (1 - a) * x + a * tension_s(2, x)
    a = 2 * t - 1
    return (1 - a) * tension_s(2, x) + a * tension_s(4, x)


def new_parameters_row(s, t):
    gains = [shape_law(s, tension_law(t, x)) for x in X21]
    exact = t == 0.0 or (s == 0.0 and t in (0.25, 0.5, 1.0))
    return gains, exact


def reaper_entries():
    entries = []

    def add(family, curvature, tail, new_parameters, gains, exact, note):
        entries.append({
            "family": family, "curvature": curvature, "tail": tail,
            "newParameters": new_parameters, "g": gains, "exact": exact, "note": note,
        })

    for family in (0.0, 1.0, 1.1, 2.0, 5.0, 5.1):
        for c in CURVATURES_21:
            gains, exact = classic_family_row(family, c)
            add(family, c, DEFAULT_TAIL, False, gains, exact,
                "curvature law" if exact else "curvature law on the nearest known base curve")
    for t in [round(k / 10, 1) for k in range(11)]:
        for s in (-1.0, -0.5, 0.0, 0.5, 1.0):
            gains, exact = new_parameters_row(s, t)
            add(1.0, 0.0, [0.0, s, t, 1.0, 0.0, 0.0], True, gains, exact,
                "shape and tension law" if exact else "shape law over the blended tension law")
    for family in (1.5, 3.0, 4.0, 5.5):
        for c in CURVATURES_5:
            gains, exact = classic_family_row(family, c)
            add(family, c, DEFAULT_TAIL, False, gains, exact,
                "curvature law" if exact else "curvature law on the nearest known base curve")
    extra = [
        (1.0, [0.0, 0.0, 0.25]), (1.0, [0.5, 0.0, 0.0]), (1.0, [1.0, 0.5, 0.0]),
        (5.0, [0.0, 0.0, 0.5]), (5.0, [0.0, 0.0, 0.25]), (5.0, [0.0, 0.0, 1.0]),
        (5.0, [0.0, 0.5, 0.5]), (5.0, [0.5, 0.0, 0.0]), (5.0, [1.0, 0.5, 0.0]),
    ]
    for family, triple in extra:
        tail = triple + [1.0, 0.0, 0.0]
        if triple[0] == 0.0:
            gains, exact = new_parameters_row(triple[1], triple[2])
            note = "shape and tension law" if exact else "shape law over the blended tension law"
        else:
            # A triple that does not start with 0 describes no new-parameters shape; the law
            # reads such a curve as the classic curve of its family at curvature 0.
            gains, _ = classic_family_row(family, 0.0)
            exact = False
            note = "classic curve of the family at curvature 0"
        add(family, 0.0, tail, True, gains, exact, note)
    assert len(entries) == 210
    return entries


# ---- Native side -------------------------------------------------------------------------

NATIVE_VALUES = list(range(-16384, 16385, 1024)) + [-32768, -24576, 24576, 32767]
NATIVE_GROUPS = [(1, 0), (1, 1), (2, 0), (2, 1)]


def bend(v, u):
    """Family 2, kind 0 fade-in: u^e for v >= 0 and 1 - (1 - u)^e below, e = 1 + 6|v|/8192."""
    e = 1 + 6 * abs(v) / 8192
    if e == 1:
        return u
    return math.pow(u, e) if v >= 0 else 1 - math.pow(1 - u, e)


def s_curve(h, x):
    """Kind 1 from a kind-0 curve h: h over each half of the fade, point-symmetric about the
    middle. With h the square or fourth power this is the S-curve of REAPER's shapes 5 and
    5.1, the fixed equivalents of slots (2, 1, 960) and (2, 1, 4096)."""
    return 0.5 * h(2 * x) if x <= 0.5 else 1 - 0.5 * h(2 * (1 - x))


def native_fade_in(family, kind, v):
    if family == 2 and kind == 0:
        return [bend(v, x) for x in X101]
    if family == 2 and kind == 1:
        return [s_curve(lambda u: bend(v, u), x) for x in X101]
    if family == 1 and kind == 0:
        return [math.sin(math.pi / 2 * bend(v, x)) for x in X101]
    if family == 1 and kind == 1:
        return [s_curve(lambda u: math.sin(math.pi / 2 * bend(v, u)), x) for x in X101]
    raise ValueError((family, kind))


def native_fade_out(family, kind, v):
    if kind == 0:
        return list(reversed(native_fade_in(family, 0, -v)))
    if family == 2:
        return list(reversed(native_fade_in(2, 1, v)))
    # Family 1, kind 1: at value 0 the raised cosine (1 + cos(pi x))/2, which is one minus
    # the half-wise curve of 1 - cos(pi u/2); other values bend u as family 2, kind 0 does.
    return [1 - s_curve(lambda u: 1 - math.cos(math.pi / 2 * bend(v, u)), x) for x in X101]


def native_exact(fade_out, family, kind, v):
    if family == 2 and kind == 0:
        # The power law is known for every table value; a fade-out is the mirror of the
        # fade-in at the negated value, which the fade-in table holds for all but two.
        return not fade_out or v not in (-32768, 32767)
    return v == 0


def native_entries(fade_out):
    entries = []
    for family, kind in NATIVE_GROUPS:
        for v in NATIVE_VALUES:
            gains = native_fade_out(family, kind, v) if fade_out else native_fade_in(family, kind, v)
            exact = native_exact(fade_out, family, kind, v)
            if exact:
                note = "known law"
            elif kind == 0 and fade_out and family == 2:
                note = "power law beyond the table, mirrored"
            elif family == 1 and kind == 1 and fade_out:
                note = "raised cosine bent by the family 2 power law"
            elif family == 1:
                note = "equal-power sine over the family 2 power law"
            else:
                note = "half-wise family 2 power law"
            entries.append({"family": family, "kind": kind, "value": v, "g": gains,
                            "exact": exact, "note": note})
    assert len(entries) == 148
    return entries


# ---- Output ------------------------------------------------------------------------------

def number(value):
    value = float(value)
    if value == 0:
        value = 0.0  # no negative zero in the tables
    return repr(value)


def array(values):
    return "[" + ",".join(number(v) for v in values) + "]"


def reaper_object(entry):
    return ('{"family":%s,"curvature":%s,"tail":%s,"newParameters":%s,"g":%s}'
            % (number(entry["family"]), number(entry["curvature"]), array(entry["tail"]),
               "true" if entry["newParameters"] else "false", array(entry["g"])))


def native_object(entry):
    return ('{"family":%d,"kind":%d,"value":%d,"g":%s}'
            % (entry["family"], entry["kind"], entry["value"], array(entry["g"])))


def literal(name, entries, describe, encode):
    lines = ["std::string_view %s() {" % name, "    static constexpr const char text[] ="]
    lines.append('        "[\\n"')
    for index, entry in enumerate(entries):
        status = "exact" if entry["exact"] else "APPROXIMATION"
        lines.append("        // %d: %s: %s (%s)" % (index, describe(entry), status, entry["note"]))
        separator = "," if index + 1 < len(entries) else ""
        text = encode(entry) + separator
        assert ')json"' not in text
        lines.append('        R"json(%s)json" "\\n"' % text)
    lines.append('        "]\\n";')
    lines.append("    return {text, sizeof text - 1};")
    lines.append("}")
    return "\n".join(lines)


def describe_reaper(entry):
    tail = ", ".join(number(v) for v in entry["tail"][:3])
    kind = "new parameters [%s]" % tail if entry["newParameters"] else "classic"
    return "family %s, curvature %s, %s" % (number(entry["family"]), number(entry["curvature"]), kind)


def describe_native(entry):
    return "(%d, %d, %d)" % (entry["family"], entry["kind"], entry["value"])


HEADER = """\
// GENERATED by scripts/generate_fade_tables.py; do not edit. Regenerate with
//     python3 scripts/generate_fade_tables.py
//
// The built-in gain tables of the fade curve law, as JSON texts in the layout the law
// decodes: the REAPER table (210 curves of 21 gains at k/20, fade-in orientation) and the
// native Pro Tools fade-in and fade-out tables (148 curves of 101 gains at k/100, time
// order). The gains were not measured from either application: a row marked "exact" is
// computed from a known law of that curve; a row marked "APPROXIMATION" is computed from the
// nearest known law and will differ from the application's own curve.
//
// REAPER table, exact rows: families 0, 1, 1.5, 2, 3 and 4 (the curvature law, with family 1
// at curvature -1 known to six decimals); family 1.1 at curvature -1; families 5 and 5.5 at
// curvature 0 (3x^2 - 2x^3); family 5.1 at curvature 0 (8x^4 | 1 - 8(1 - x)^4); the new
// parameters at tension 0 for every shape, and at shape 0 for tensions 0.25, 0.5 and 1.
// Approximations: families 1.1, 5, 5.1 and 5.5 at other curvatures (the curvature law on
// the family's known base curve; for 1.1 the equal-power sine of its native equivalent);
// the other new-parameters rows (the shape law applied to a tension law blended linearly
// between the known tensions); the new-parameters rows whose triple starts with 0.5 or 1
// (the classic curve of their family at curvature 0).
//
// Native tables, exact rows: fade-in (2, 0, v) for every v (u^e, 1 - (1 - u)^e with
// e = 1 + 6|v|/8192); fade-in (2, 1, 0), (1, 0, 0) and (1, 1, 0); fade-out (2, 0, v) for
// every v but -32768 and 32767 (the mirror of fade-in (2, 0, -v)); fade-out (2, 1, 0),
// (1, 0, 0) and (1, 1, 0). Approximations: every other value of families 1 and of family 2,
// kind 1 (family 1 kind 0 as the sine of the family 2 power law, kind 1 as the kind-0 curve
// applied to each half, family 1 kind 1 fade-outs as a raised cosine bent the same way),
// and fade-out (2, 0, -32768) and (2, 0, 32767) (the power law beyond the table, mirrored).
"""


def generate():
    reaper = reaper_entries()
    fade_in = native_entries(False)
    fade_out = native_entries(True)
    # The decoded texts must be valid JSON with exactly the keys the law reads.
    for entries, encode in ((reaper, reaper_object), (fade_in, native_object), (fade_out, native_object)):
        json.loads("[" + ",".join(encode(e) for e in entries) + "]")
    parts = [
        HEADER,
        '#include "core/fades/QVXFadeCurveTables.hpp"',
        "",
        "namespace mavrelund::QVXFadeCurveTables {",
        "",
        "// clang-format off",
        literal("reaperGainTableJSON", reaper, describe_reaper, reaper_object),
        "",
        literal("nativeFadeInTableJSON", fade_in, describe_native, native_object),
        "",
        literal("nativeFadeOutTableJSON", fade_out, describe_native, native_object),
        "// clang-format on",
        "",
        "}  // namespace mavrelund::QVXFadeCurveTables",
        "",
    ]
    return "\n".join(parts)


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUTPUT
    text = generate()
    temporary = output + ".tmp"
    with open(temporary, "w", encoding="utf-8", newline="\n") as handle:
        handle.write(text)
    os.replace(temporary, output)


if __name__ == "__main__":
    main()
