#!/usr/bin/env python3
"""Writes examples/records.mrc, the records the example profile converts.

    python3 examples/make_records.py

Made-up bibliographic records in UTF-8 with the pre-RDA forms the conversion
changes (abbreviations in 245, 260, 300 and 5XX, a general material designation
in 245 $h, a thesis note, an online resource) and one authority record."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "data"))
from make_fixtures import record  # noqa: E402  (the one ISO 2709 writer of the fixtures)

RECORDS = [
    record("00000nam a2200000 a 4500", [
        ("001", "ex000001"),
        ("008", "980115s1998    ilua     bm   000 0 eng d"),
        ("040", "  $aICU$beng$cICU"),
        ("100", "1 $aHalloran, Margaret."),
        ("245", "10$aRiver trade on the upper Mississippi, 1820-1860 /$cby Margaret Halloran."),
        ("260", "  $aChicago :$b[s.n.],$c1998."),
        ("300", "  $aviii, 312 p. :$bill., maps ;$c28 cm."),
        ("502", "  $aThesis (Ph. D.)--University of Chicago, 1998."),
        ("504", "  $aIncludes bibliographical references (p. 290-312)."),
        ("650", " 0$aRiver commerce$zMississippi River$xHistory$y19th century."),
    ]),
    record("00000nam a2200000 a 4500", [
        ("001", "ex000002"),
        ("008", "050610s2005    nyua          001 0 eng d"),
        ("020", "  $a0195300000"),
        ("040", "  $aDLC$beng$cDLC"),
        ("245", "04$aThe gardener's year /$ced. by Thomas Reed ; ill. by Ann Lowe."),
        ("250", "  $a2nd ed., rev. and enl."),
        ("260", "  $aN.Y. :$bOxford Univ. Press,$cc2005."),
        ("300", "  $axv, 240 p. :$bcol. ill. ;$c24 cm."),
        ("500", "  $aOrig. pub. in 1998."),
        ("650", " 0$aGardening."),
        ("700", "1 $aReed, Thomas,$d1950-"),
    ]),
    record("00000nmm a2200000 a 4500", [
        ("001", "ex000003"),
        ("006", "m        d        "),
        ("007", "cr |||||||||||"),
        ("008", "110301s2011    enk     o     000 0 eng d"),
        ("040", "  $aUKM$beng$cUKM"),
        ("245", "00$aTide tables for the Severn estuary$h[electronic resource] /$cPort Authority."),
        ("260", "  $aBristol :$bPort Authority,$c2011."),
        ("300", "  $a1 online resource (48 p.)"),
        ("538", "  $aMode of access: World Wide Web."),
        ("856", "40$uhttp://example.org/tides/2011$zAvailable to all users"),
    ]),
    record("00000ncm a2200000 a 4500", [
        ("001", "ex000004"),
        ("008", "870402s1987    gw ppz         n    ger d"),
        ("040", "  $aNN$beng$cNN"),
        ("100", "1 $aSchubert, Franz,$d1797-1828."),
        ("240", "10$aQuintets,$mpiano, violin, viola, violoncello, double bass,$nD. 667,$rA major"),
        ("245", "10$aQuintett A-Dur, D 667$h[music] :$b\"Forellenquintett\" /$cFranz Schubert."),
        ("260", "  $aKassel :$bBärenreiter,$c1987."),
        ("300", "  $a1 score (59 p.) + 5 parts ;$c31 cm."),
    ]),
    record("00000nz  a2200000n  4500", [
        ("001", "ex000005"),
        ("008", "870402n| acannaabn          |a aaa      "),
        ("010", "  $an  87100001"),
        ("040", "  $aDLC$beng$cDLC"),
        ("100", "1 $aHalloran, Margaret."),
        ("670", "  $aHer River trade on the upper Mississippi, 1998:$bt.p. (Margaret Halloran)"),
    ]),
]

with open(os.path.join(here, "records.mrc"), "wb") as out:
    for r in RECORDS:
        out.write(r)
