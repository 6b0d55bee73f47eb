#!/usr/bin/env python3
"""Writes the factory presets (resources/settings/varnelopp_v2_*.ini) from the
operator catalogue: each preset is a list of operators with the catalogue's
default values, a few sliders changed. Run it after changing a preset below;
the files are kept in the repository.

The files follow the program's preset format: root keys with the preset's
data and version, one group "Operator_%06i" per operator, in it one group
"Parameter_%j" per control (sliders, positions, lines, curves, colours, the
blend mode, the masks, in that order) whose values are stored as thousandths
in the array "pfValues" (an entry only where the thousandths are not 0).
"""
import os
import re
import struct
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
CATALOGUE = os.path.join(HERE, '..', 'operators', 'PPOperators.xml')
OUT = os.path.join(HERE, '..', 'settings')

TYPES = {'tonemapping': 0, 'enhance': 1, 'geometry': 2, 'exposure': 3,
         'color': 4, 'smooth': 5, 'artwork': 6}
# The curve the program gives a new operator, by the curve's category.
SPLINE_FIRST = {0: [0, 0, 0.2, 0.2, 0.4, 0.4, 0.6, 0.6, 0.8, 0.8, 1, 1],
                1: [0, 1, 0.2, 1, 0.4, 1, 0.6, 1, 0.8, 1, 1, 1]}

# (file suffix, display name, category, time stamp,
#  [(kernel, {slider index: value})])
PRESETS = [
    ('01_natural', 'Naturnah', 'natural', 1500000001, [
        ('MP_calcPixelBasicTools', {1: 0.56}),
        ('MP_calcPixelLocalContrast', {1: 0.45}),
        ('MP_calcPixelColorIntensity', {0: 0.68}),
    ]),
    ('02_natural', 'Ausgewogen', 'natural', 1500000002, [
        ('MP_calcPixelTMsigmoid', {}),
        ('MP_calcPixelSoftContrast', {1: 0.35}),
    ]),
    ('03_surreal', 'Surreal', 'surreal', 1500000003, [
        ('MP_calcPixelTMmeandiff', {1: 0.8, 3: 0.75, 4: 0.3}),
        ('MP_calcPixelHSL', {1: 0.7}),
    ]),
    ('04_landscape', 'Weite Landschaft', 'landscape', 1500000004, [
        ('MP_calcPixelLocalContrast', {1: 0.65}),
        ('MP_calcPixelColorTemperature', {0: 0.3}),
        ('MP_calcPixelColorIntensity', {0: 0.75}),
    ]),
    ('05_architecture', 'Klare Linien', 'architecture', 1500000005, [
        ('MP_calcPixelSharpen', {0: 0.6}),
        ('MP_calcPixelBasicTools', {1: 0.6}),
        ('MP_calcPixelLocalContrast', {0: 0.4, 1: 0.55}),
    ]),
    ('06_portrait', 'Weiches Portrait', 'portrait', 1500000006, [
        ('MP_calcPixelImageSmooth', {0: 0.2}),
        ('MP_calcPixelColorTemperature', {0: 0.4}),
        ('MP_calcPixelSoftContrast', {1: 0.3}),
    ]),
    ('07_artistic', 'Pop-Art', 'artistic', 1500000007, [
        ('MP_calcPixelPopart', {0: 0.333}),
    ]),
    ('08_artistic', 'Alte Sepia', 'artistic', 1500000008, [
        ('MP_calcPixelGreyscale', {}),
        ('MP_calcPixelSepia', {}),
    ]),
]


def catalogue():
    text = open(CATALOGUE, encoding='utf-8').read()
    text = re.sub(r'<!DOCTYPE.*?\]>', '', text, flags=re.S)
    return {op.get('kernel'): op for op in ET.fromstring(text)}


def thousandths(v):
    t = int(v * 1000.0)  # truncated toward zero, as the program stores it
    return struct.unpack('<I', struct.pack('<i', t))[0]


def parameters(op, sliders):
    """[(type, [values])] in the order the program numbers the controls."""
    params = []
    kids = list(op)
    for i, e in enumerate(k for k in kids if k.tag == 'slider'):
        params.append((0, [sliders.get(i, float(e.get('default')))]))
    for e in (k for k in kids if k.tag == 'position'):
        params.append((1, [float(e.get('x')), float(e.get('y'))]))
    for e in (k for k in kids if k.tag == 'line'):
        params.append((4, [float(e.get(a)) for a in ('x1', 'y1', 'x2', 'y2')]))
    for e in (k for k in kids if k.tag == 'spline'):
        params.append((2, SPLINE_FIRST[0 if e.get('category') == '0' else 1]))
    for e in (k for k in kids if k.tag == 'color'):
        # The picker point (0, 1) is recomputed by the dock from the colour.
        params.append((3, [0.0, 0.0] + [float(e.get(a)) for a in ('r', 'g', 'b')]))
    for e in (k for k in kids if k.tag == 'combo'):
        params.append((5, [0.0, 100.0]))
    for e in (k for k in kids if k.tag == 'geometry'):
        params.append((6, []))
    return params


def write(suffix, name, category, stamp, ops, cat):
    lines = ['[General]', 'Category=' + category, 'DisplayName=' + name,
             'TimeStamp=%d' % stamp, 'VersionBuild=2132', 'VersionFamily=1',
             'VersionMajor=1', 'VersionMinor=14', '']
    for i, (kernel, sliders) in enumerate(ops):
        op = cat[kernel]
        assert op.get('visible') == '1' and int(op.get('version')) <= 2, kernel
        lines.append('[Operator_%06d]' % i)
        for j, (ptype, values) in enumerate(parameters(op, sliders)):
            lines.append('Parameter_%d\\eType=%d' % (j, ptype))
            for k, v in enumerate(values):
                stored = thousandths(v)
                if stored:
                    lines.append('Parameter_%d\\pfValues\\%d\\uiValue=%d' % (j, k + 1, stored))
            lines.append('Parameter_%d\\pfValues\\size=256' % j)
        lines += ['Kernel=' + kernel, 'bActive=true',
                  'bCalcBW=' + ('true' if op.get('calcBW') == '1' else 'false'),
                  'bCalcGradation=' + ('true' if op.get('calcGradation') == '1' else 'false'),
                  'bReadBWPoint=' + ('true' if op.get('readBWpoint') == '1' else 'false'),
                  'eType=%d' % TYPES[op.get('type')],
                  'iprecalcSmooth=' + op.get('precalcSmooth'), '']
    path = os.path.join(OUT, 'varnelopp_v2_%s.ini' % suffix)
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lines))


def main():
    cat = catalogue()
    for p in PRESETS:
        write(*p, cat)


if __name__ == '__main__':
    main()
