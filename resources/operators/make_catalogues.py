#!/usr/bin/env python3
"""Writes the operator catalogues and the film-type table.

PPOperators.xml and HDROperators.xml are compiled into the program; the
film-type table is copied into <Contents>/settings. The XML files are the
product and are checked in; run this script after editing an entry here:

    python3 resources/operators/make_catalogues.py

Every post-processing entry lists its controls in parameter-row order
(sliders, positions, lines, splines, colours, the layer combo, geometry),
which is the order in which the kernels read their rows.

Conventions for attributes that an operator's design leaves open:
- tooltip keys "tooltip <TM|EH|GE|EX|CO|SM|AR> <kernel short name> <control>",
  tone-mapping controls "tooltip TM <control>";
- no groove gradient (a single blank style);
- slider ends "gering"/"hoch", radius sliders "klein"/"groß";
- sliders show "%" from 0 to 100 unless a range is known;
- isradius only on a row-0 slider that sets the kernel's neighbourhood size,
  shown in px up to the kernel's largest radius (500, 50 or 200);
- texture choices show their slot range, ends "idx1" to "idx<n>";
- every control has version 0.
"""

import os
from xml.sax.saxutils import quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))

TYPE_ABBREV = {
    "tonemapping": "TM", "enhance": "EH", "geometry": "GE", "exposure": "EX",
    "color": "CO", "smooth": "SM", "artwork": "AR",
}

TOOLTIP_COMBO = "tooltip LayerEffekt Combo"
TOOLTIP_GEOMETRY = "tooltip Geometry"
NO_STYLE = " "


# --- control builders --------------------------------------------------------

def S(name, default, lo=0, hi=100, unit="%", low="gering", high="hoch",
      tip=None, radius=False, style=NO_STYLE, visible=True, texture=False,
      grating=0):
    return dict(kind="slider", name=name, default=default, min=lo, max=hi,
                unit=unit, low=low, high=high, tip=tip, radius=radius,
                style=style, visible=visible, texture=texture, grating=grating)


def R(default, hi=500, name="Radius", **kw):
    """Neighbourhood radius slider (row 0 of the kernel sets its size)."""
    kw.setdefault("low", "klein")
    kw.setdefault("high", "groß")
    return S(name, default, 1, hi, "px", radius=True, **kw)


def T(lo, hi):
    """Texture choice: min and max are the texture slots the operator uses."""
    return S("Typ", 0.0, lo, hi, " ", low="idx1", high="idx%d" % (hi - lo + 1),
             texture=True)


def P(name, x, y, ptype=0, tip=None):
    return dict(kind="position", name=name, x=x, y=y, type=ptype, tip=tip,
                visible=True)


def L(name, x1, y1, x2, y2, tip=None):
    return dict(kind="line", name=name, x1=x1, y1=y1, x2=x2, y2=y2, tip=tip,
                visible=True)


def SP(name="Maskierung", category=1, default=1, tip=None, visible=True):
    return dict(kind="spline", name=name, category=category, default=default,
                tip=tip, visible=visible)


def C(name, r, g, b, tip=None):
    return dict(kind="color", name=name, r=r, g=g, b=b, tip=tip, visible=True)


def GEO():
    return dict(kind="geometry", tip=TOOLTIP_GEOMETRY, visible=True)


def OP(kernel, name, version, pano, controls, visible=1, pre="0", rbw=0,
       cbw=0, cgr=0, layer=True, extra=None):
    """One catalogue operator. layer=False: no combo and no geometry."""
    ctrls = list(controls)
    if layer:
        ctrls.append(dict(kind="combo", tip=TOOLTIP_COMBO, visible=True))
        ctrls.append(GEO())
    if extra:
        ctrls.extend(extra)
    return dict(kernel="MP_calcPixel" + kernel, short=kernel, name=name,
                version=version, pano=pano, visible=visible, pre=pre, rbw=rbw,
                cbw=cbw, cgr=cgr, controls=ctrls)


# --- shared control sets -----------------------------------------------------

def tm_controls(intensity, macro, micro):
    tip = lambda n: "tooltip TM " + n
    return [
        R(0.5, tip=tip("Radius")),
        S("Intensität", intensity, tip=tip("Intensität")),
        S("Lichtkompression", 0.25, tip=tip("Lichtkompression")),
        S("Makrodetail", macro, tip=tip("Makrodetail")),
        S("Mikrodetail", micro, tip=tip("Mikrodetail")),
        SP(tip=tip("Maskierung")),
    ]


def hd_controls(first, first_default, first_style, sharpen):
    """Patch-similarity operators; the sharpeners share the keys of "Schärfen"."""
    key = (lambda n: "tooltip EH Sharpen " + n) if sharpen else (lambda n: None)
    return [
        S(first, first_default, style=first_style, high="stark" if sharpen else "hoch",
          tip=key(first)),
        S("Qualität", 0.223, 1, 10, " ", low="1", high="10",
          style="stop:0 #1f9f1f, stop:0.5 #9f9f1f, stop:1 #9f1f1f", tip=key("Qualität")),
        SP(tip=key("Maskierung")),
    ]


def morph_controls():
    return [S("Qualität", 0.223, 1, 10, " ", low="1", high="10"),
            S("Schärfe", 0.3, low="scharf", high="weich"), SP()]


def structure_controls(slots, extra_sliders, tail):
    return [T(*slots), S("Feinheit", extra_sliders[0]),
            S("Prägung", 0.5)] + tail


ZOOM = lambda: S("Zoom", 0.0, 100, 200, low="1:1", high="2-fach")
CENTRE = lambda name="Zentrum": P(name, 0.5, 0.5, 0)
SECTORS6 = ["Rot", "Gelb", "Grün", "Cyan", "Blau", "Violett"]
PALETTE8 = ["Rot", "Orange", "Gelb", "Grün", "Himmelblau", "Königsblau",
            "Lila", "Magenta"]


# --- the catalogue, by type, in document order ---------------------------------

CATALOGUE = [
    ("tonemapping", [
        OP("TMfattal", "Tonemapping Fattal", 0, 1, tm_controls(0.65, 0.5, 0.0), cgr=1),
        OP("TMmeanlog", "Tonemapping Mittelwert", 0, 1, tm_controls(0.701, 0.5, 0.0), cgr=1),
        OP("TMmeanexp", "Tonemapping Mittelwert-Exponent", 0, 1, tm_controls(0.701, 0.5, 0.0), cgr=1),
        OP("TMsigmoid", "Tonemapping Sigmoid", 0, 1, tm_controls(0.701, 0.4, 0.0), cgr=1),
        OP("TMmeandiff", "Tonemapping Surreal", 0, 1, tm_controls(0.701, 0.6, 0.10), cgr=1),
        OP("TMmeanlin", "Tonemapping Quotient", 0, 1, tm_controls(0.701, 0.25, 0.0), cgr=1),
        OP("TMgradlum", "Tonemapping Gradient-Luminanz", 0, 1, tm_controls(0.601, 0.5, 0.0), cgr=1),
        OP("TMconstgradlum", "Tonemapping Konstanter Gradient", 0, 1, tm_controls(0.601, 0.5, 0.0), cgr=1),
        OP("TMlummeangrad", "Tonemapping Mittelwert-Gradient", 0, 1, tm_controls(0.401, 0.5, 0.0), cgr=1),
    ]),
    ("enhance", [
        OP("Enhance", "Kantenverstärker", 0, 1,
           [R(0.7), S("Makrodetail", 0.6), S("Mikrodetail", 0.1), SP()]),
        OP("ColorEnhance", "Farbton Kantenverstärker", 2, 1,
           [R(0.7), S("Makrodetail", 0.5), S("Mikrodetail", 0.2), C("Farbton", 1.0, 1.0, 1.0)]),
        OP("Sharpen", "Schärfen", 0, 1,
           [S("Stärke", 0.5, style="stop:0 #7f7f7f, stop:1 #ffffff", high="stark",
              tip="tooltip EH Sharpen Stärke"),
            SP(tip="tooltip EH Sharpen Maskierung")]),
        OP("HDSharpen", "Schärfen Chrominance (HD)", 4, 0,
           hd_controls("Stärke", 0.5, "stop:0 #ffffff, stop:1 #7f7f7f", True)),
        OP("HDLumSharpen", "Schärfen Luminance (HD)", 4, 0,
           hd_controls("Stärke", 0.5, "stop:0 #ffffff, stop:1 #7f7f7f", True), extra=[GEO()]),
        OP("DeNoiseAverage", "Entrauschen", 3, 1, [S("Schärfe", 0.1), SP()]),
        OP("DeNoiseMedian", "Entrauschen (Median)", 2, 1, [S("Schärfe", 0.5), SP()]),
        OP("DeNoiseVariance", "Entrauschen (Varianz)", 4, 1,
           [R(0.20, 50), S("Schärfe", 0.25), SP()]),
        OP("SkySmooth", "Himmel entrauschen", 2, 1,
           [R(0.25, visible=False), S("Schärfe", 0.5, low="scharf", high="weich"),
            C("Himmelfarbe", 0.39, 0.50, 0.74)]),
        OP("DeNoiseMinMax", "Entrauschen (Min-Max)", 1, 1, [S("Schärfe", 0.5), SP()]),
        OP("DeNoiseIterative", "Entrauschen (Iterativ)", 4, 1,
           [R(0.20, 50, visible=False), S("Iterationen", 0.334, 1, 10, " ", low="1", high="10"),
            S("Schärfe", 0.25), SP()]),
        OP("DeNoiseHD", "Entrauschen Chrominance (HD)", 4, 0,
           hd_controls("Schärfe", 0.3, NO_STYLE, False)),
        OP("DeNoiseLumHD", "Entrauschen Luminance (HD)", 4, 0,
           hd_controls("Schärfe", 0.3, NO_STYLE, False)),
        OP("RemoveArtifacts", "Artefakte reduzieren", 1, 0,
           [S("Korrektur", 0.3, 1, 100), S("Streuung", 0.3, 1, 9, " ", low="1", high="9"),
            S("Dither", 0.0, 1, 100)]),
        OP("DirSharpen", "Bewegungsunschärfe reduzieren", 3, 1,
           [S("Stärke", 0.5, style="stop:0 #7f7f7f, stop:0.5 #ffffff, stop:1 #7f7f7f",
              tip="tooltip EH DirSharpen Stärke"),
            L("Richtung", 0.4, 0.55, 0.6, 0.45, tip="tooltip EH DirSharpen Richtung"),
            SP(tip="tooltip EH DirSharpen Maskierung")]),
        OP("Erode", "Erosion", 4, 1, morph_controls()),
        OP("Dilate", "Dilatation", 4, 1, morph_controls()),
        OP("Doppler", "Doppler", 4, 1, morph_controls()),
    ]),
    ("geometry", [
        OP("Horizon", "Horizont ausrichten", 1, 0,
           [S("Bogenminuten", 0.5, -600, 600, "'", low="links", high="rechts"), ZOOM(), CENTRE()]),
        OP("Rotate", "Drehung", 1, 0,
           [S("Winkel", 0.5, -180, 180, "°", low="links", high="rechts"),
            S("Twist", 0.5, -180, 180, "°", low="links", high="rechts"), ZOOM(), CENTRE()]),
        OP("AddFrame", "Motiv verkleinern", 4, 0,
           [S("Zoom", 0.90, 50, 100, low="halbiert", high="1:1"), CENTRE()]),
        OP("Perspective", "Perspektive korrigieren", 4, 0,
           [S("Vertikal", 0.5, -100, 100, low=" ", high=" "),
            S("Horizontal", 0.5, -100, 100, low=" ", high=" "), ZOOM(), CENTRE()]),
        OP("Magnet", "Magnet", 2, 0,
           [S("Stärke", 0.25, -100, 100, low="anziehen", high="abstoßen"),
            S("Größe", 0.5, low="klein", high="groß"), ZOOM(), CENTRE()]),
        OP("LensCorrection", "Linsenkorrektur", 2, 0, [S("Stärke", 0.2), CENTRE("Position")]),
        OP("ChromaticMove", "Chromatische Verschiebung", 4, 0,
           [S("Beugung", 0.3), S("Rot", 1.0), S("Grün", 0.0), S("Blau", 0.0), CENTRE("Position")]),
        OP("XFlip", "Spiegelung horizontal", 0, 1, [], visible=0, layer=False),
        OP("YFlip", "Spiegelung vertikal", 0, 1, [], visible=0, layer=False),
        OP("Airbag", "Airbag", 2, 0,
           [S("Verzerrung", 0.25, low="keine"), ZOOM(), CENTRE("Position")]),
        OP("GlasStruct", "Glasscheibe", 1, 0,
           [S("Struktur", 0.20, 1, 100, low="grob", high="fein"), S("Brechung", 0.50),
            P("Lichtquelle", 0.9, 0.1, 1)]),
        OP("Twirl", "Verwirbeln", 2, 0,
           [S("Größe", 0.5, low="klein", high="groß"),
            S("Twist", 0.55, -100, 100, low="links", high="rechts"), ZOOM(), CENTRE()]),
    ]),
    ("exposure", [
        OP("automaticbwpoint", "automatischer Schwarz/Weißpunkt", 1, 1, [], rbw=1),
        OP("WeighedBW", "gewogener Schwarz/Weißpunkt", 4, 1, [S("Spreizung", 0.0)]),
        OP("BasicTools", "Helligkeit Kontrast Gamma", 1, 1,
           [S("Helligkeit", 0.5, -100, 100), S("Kontrast", 0.5, -100, 100),
            S("Gamma Korrektur", 0.5, -100, 100), SP()]),
        OP("HistogramEqualize", "Histogramm Abgleich", 3, 1, [S("Stärke", 0.5)]),
        OP("LightShadow", "Licht/Schatten anpassen", 2, 1,
           [S("Lichter abschneiden", 1.0, 50, 100, " "), S("Schatten abschneiden", 0.0, 0, 50, " "),
            S("Lichter anpassen", 0.5, -100, 100), S("Schatten anpassen", 0.5, -100, 100)]),
        OP("LightTuner", "Lichttuner", 3, 1,
           [R(0.5, 50), S("Lichtschärfe", 0.5, unit=" "), P("Position", 0.4, 0.4, 1)], cbw=1),
        OP("manualbwpoint", "manueller Schwarz/Weißpunkt", 2, 1,
           [S("Schwarzpunkt", 0.0, 0, 50), S("Weißpunkt", 1.0, 50, 100)]),
        OP("percentbwpoint", "Percentile justieren", 1, 1,
           [S("Schatten", 0.0, 0, 33), S("Mitteltöne", 0.5, 33, 67), S("Lichter", 1.0, 67, 100)]),
        OP("Vignette", "Vignettierung", 1, 0,
           [S("Intensität", 0.45, -100, 100, low="dunkel", high="hell"), S("Schärfe", 0.10),
            S("Seitenverhältnis", 0.5, low="Kreis", high="Motiv"), CENTRE("Position"),
            C("Farbton", 1.0, 1.0, 1.0)]),
        OP("GradationLagrange", "Gradationskurve", 1, 1,
           [SP("Gradationskurve", category=0, default=1)]),
        OP("Greyscale", "Graustufenumwandlung", 1, 1,
           [S(n + "anteil", 0.5, 0, 200) for n in SECTORS6]),
        OP("AddGrain", "Körnung hinzufügen", 1, 0,
           [S("Körnung", 0.50), S("Glättung", 0.10), SP()]),
        OP("BleachBypass", "Bleach Bypass", 2, 1,
           [S("Stärke", 0.25, low="aus"), S("Entfärbung", 0.50, low="farbig", high="farblos"), SP()]),
        OP("VeilingGlare", "Veiling Glare", 2, 1, [R(0.75), S("Stärke", 0.50), SP()]),
        OP("LocalContrast", "Local Contrast", 1, 1, [R(0.5), S("Stärke", 0.50, -100, 300), SP()]),
        OP("LocalContour", "Local Contour", 3, 1, [R(0.2), S("Stärke", 0.75, -100, 100), SP()]),
        OP("StructureTone", "Struktur (Tonung)", 4, 0,
           [T(140, 171), S("Intensität", 0.50), S("Winkel", 0.50, -180, 180, "°"),
            S("Farbton", 0.5, -180, 180, "°"), S("Sättigung", 0.5, -100, 100),
            S("Schatten", 0.10, low="tief", high="bleichen"),
            S("Lichter", 0.10, low="hell", high="bleichen"), SP()]),
        OP("StructureDust", "Struktur (Staub)", 4, 0,
           [T(61, 67), S("Dichte", 0.40, 1, 100), S("Größe", 0.25),
            S("Intensität", 0.90, -100, 100, low="weiß", high="schwarz"),
            S("Zufall", 0.50, 0, 1000, " ", low="-", high="+"), CENTRE("Position")]),
        OP("StructureLight", "Struktur (Licht)", 4, 0,
           [T(110, 133), S("Intensität", 0.50), S("Farbton", 0.5, -180, 180, "°"),
            S("Sättigung", 0.5, -100, 100), CENTRE("Position"), SP()]),
        OP("StructureDouble", "Struktur (Doppelbelichtung)", 4, 0,
           [T(280, 291), S("Intensität", 0.50), S("Kontrast", 0.5, -100, 100),
            S("Sättigung", 0.5, -100, 100), CENTRE("Position"), SP()]),
        OP("StructureProjection", "Struktur (Projektion)", 4, 0,
           [T(340, 345), S("Belichtung", 0.498, 1, 120, "s", low="kurz", high="lang"),
            S("Perspektive", 0.70), S("Spiegelung", 1.00, 0, 1, " ", low="aus", high="an", grating=1)]),
        OP("StructureVignette", "Struktur (Vignette)", 4, 0,
           [T(240, 260), S("Vignette", 0.75, -100, 100, low="hell", high="dunkel"),
            S("Rundung", 0.00, low="normal"), CENTRE("Position")]),
        OP("StructureCloth", "Struktur (Stoffe)", 2, 0,
           structure_controls((4, 10), [0.10], [S("Unschärfe", 0.25)])),
        OP("StructureCrack", "Struktur (Risse)", 2, 0,
           structure_controls((11, 17), [0.10], [S("Unschärfe", 0.25)])),
        OP("StructureStone", "Struktur (Stein)", 4, 0,
           structure_controls((200, 227), [0.25],
                              [S("Unschärfe", 0.25), S("Winkel", 0.00, 0, 180, "°", grating=90),
                               CENTRE("Position")])),
        OP("StructurePaper", "Struktur (Papier)", 1, 0,
           structure_controls((18, 24), [0.10], [C("Farbton", 1.0, 1.0, 1.0)])),
        OP("StructureMetal", "Struktur (Metalle)", 2, 0,
           structure_controls((25, 31), [0.10],
                              [S("Unschärfe", 0.25), P("Lichtquelle", 0.75, 0.25, 1)])),
        OP("StructurePuzzle", "Struktur (Puzzle)", 1, 0,
           [T(33, 39), S("Feinheit", 0.00, 100, 400, low="1:1", high="fein"),
            S("Prägung", 0.5), P("Lichtquelle", 0.9, 0.1, 1)]),
        OP("BlackWhite", "Schwarz-Weiß", 3, 1, [R(0.50), S("Weißpunkt", 0.50), SP()]),
        OP("CenterLight", "Zentrum belichten", 2, 0,
           [S("Mitte", 0.60, -100, 100, low="dunkel", high="hell"),
            S("Ränder", 0.40, -100, 100, low="dunkel", high="hell"),
            S("Aspekt", 0.5, low="Kreis", high="Motiv"), CENTRE("Position")]),
        OP("SoftContrast", "Weicher Kontrast", 1, 1,
           [S("Glättung", 0.5), S("Stärke", 0.30, -100, 100, low="hell", high="dunkel"), SP()]),
    ]),
    ("color", [
        OP("LocalWhitebalance", "automatischer lokaler Weißabgleich", 2, 1,
           [R(0.5), S("Stärke", 0.5)]),
        OP("ChromaticAberration", "chromatische Aberrationen korrigieren", 2, 1,
           [R(0.4, 50, visible=False), S("Schärfe", 0.5)]),
        OP("GammaColor", "Farbkanal Gamma", 3, 1,
           [S("Gamma Rotanteil", 0.5, -100, 100), S("Gamma Grünanteil", 0.5, -100, 100),
            S("Gamma Blauanteil", 0.5, -100, 100)]),
        OP("ColorIntensity", "Farbleuchtkraft", 1, 1, [S("Stärke", 0.625, -100, 300), SP()]),
        OP("ColorMix", "Farbton hinzumischen", 1, 1, [S("Stärke", 0.5), C("Farbton", 0.90, 0.70, 0.30)]),
        OP("ColorTemperature", "Farbtemperatur", 1, 1,
           [S("Temperatur", 0.35385185, 1000, 14500, "K", low="warm", high="kalt"), SP()]),
        OP("ColorTint", "graue Tinte", 1, 1, [S("Bleichung", 0.1), SP()]),
        OP("HSL", "Farbton Sättigung Belichtung", 1, 1,
           [S("Farbton", 0.5, -180, 180, "°"), S("Sättigung", 0.5, -100, 100),
            S("Belichtung", 0.5, -100, 100), SP()]),
        OP("HueShift", "Farbtöne anpassen", 3, 1, [S(n, 0.5, -180, 180, "°") for n in SECTORS6]),
        OP("HueExpose", "Farbtöne belichten", 3, 1, [S(n, 0.5, -100, 100) for n in SECTORS6]),
        OP("ColorLightShadow", "Licht/Schatten färben", 2, 1,
           [S("Lichter färben", 0.5, -100, 100, low="farblos", high="farbig"),
            S("Schatten färben", 0.5, -100, 100, low="farblos", high="farbig")]),
        OP("Negative", "Negativ", 1, 1, []),
        OP("Whitebalance", "manueller Weißabgleich", 1, 1, [C("Farbe", 1.0, 1.0, 1.0)], cbw=1),
        OP("ColorBalance", "Farbbalance", 1, 1,
           [S("Cyan-Rot", 0.5, -100, 100, low="Cyan", high="Rot"),
            S("Magenta-Grün", 0.5, -100, 100, low="Magenta", high="Grün"),
            S("Gelb-Blau", 0.5, -100, 100, low="Gelb", high="Blau")]),
        OP("AddReflector", "Foto-Reflektor", 3, 1,
           [P("Position", 0.25, 0.25, 1), C("Farbe", 0.9, 0.9, 0.6)]),
        OP("Sepia", "Sepia Tönung", 1, 1, [SP(), C("Farbton", 0.9, 0.8, 0.6)]),
        OP("ColorPalette", "Farbpalette", 3, 1, [S(n, 0.5, -100, 100) for n in PALETTE8]),
        OP("C64", "C64 Farben", 1, 0, [S("Raster", 0.2222, 1, 10, "px", low="fein", high="grob")]),
        OP("TiltColor", "Farbverlauf", 1, 0,
           [S("Breite", 0.5), S("Intensität", 0.5), L("Position", 0.5, 0.1, 0.5, 0.9),
            C("Farbton", 0.9, 0.5, 0.2)]),
        OP("Daytime", "Tageszeit", 4, 1, [S("Uhrzeit", 0.5, 0, 24, "h", low="0 Uhr", high="24 Uhr"), SP()]),
        OP("Yeartime", "Jahreszeit", 4, 1, [S("Tag", 0.5, 1, 365, " ", low="Januar", high="Dezember")]),
        OP("ColorContrast", "Color Contrast", 2, 1, [R(0.5), S("Stärke", 0.25, -100, 300), SP()]),
        OP("RedEyes", "Rote Augen", 4, 1, [S("Korrektur", 0.5)]),
        OP("Polfilter", "Polfilter", 4, 1,
           [R(0.5, name="Details"), S("Lichter", 0.5), S("Farbe", 0.5)]),
        OP("ManualRGBpoint", "manueller RGB-Punkt", 4, 1,
           [S("Dunkelrot", 0.0, 0, 50), S("Hellrot", 1.0, 50, 100),
            S("Dunkelgrün", 0.0, 0, 50), S("Hellgrün", 1.0, 50, 100),
            S("Dunkelblau", 0.0, 0, 50), S("Hellblau", 1.0, 50, 100)]),
    ]),
    ("smooth", [
        OP("NeonLight", "Neon Leuchten", 4, 1,
           [S("Stärke", 0.5), S("Weichheit", 0.5), S("Abdunkeln", 0.1), C("Farbton", 1.0, 0.2, 0.2)]),
        OP("ImageBloom", "Bildleuchten", 1, 1,
           [R(0.5), S("Stärke", 0.5),
            S("Temperatur", 0.35385185, 1000, 14500, "K", low="warm", high="kalt"), SP()]),
        OP("ImageSmooth", "kantenerhaltende Weichzeichnung", 1, 1,
           [R(0.25), S("Schärfe", 0.5, low="scharf", high="weich"), SP()]),
        OP("ChannelSmooth", "Farbkanal Weichzeichnung", 3, 1,
           [R(0.25), S("Rotanteil", 0.5), S("Grünanteil", 0.5), S("Blauanteil", 0.5)]),
        OP("ColorSmooth", "Farbton Weichzeichnung", 2, 1,
           [R(0.25), S("Schärfe", 0.5, low="scharf", high="weich"), C("Farbton", 1.0, 1.0, 1.0)]),
        OP("RadialBlur", "Kreis-Weichzeichnung", 3, 0,
           [R(0.1, 200, name="Länge", low="kurz", high="lang"),
            S("Winkel", 0.5, -180, 180, "°", low="links", high="rechts")]),
        OP("Focus", "Fokus", 3, 0,
           [R(0.25, name="Weichzeichnung"), S("Radius", 0.5, low="klein", high="groß"),
            CENTRE()]),
        OP("BokehBlur", "Bokeh", 4, 0,
           [T(68, 99), S("Unschärfe", 0.25), S("Winkel", 0.5, -180, 180, "°"),
            S("Leuchten", 0.5), S("Sättigung", 0.5, -100, 100), S("Präzision", 0.5)]),
        OP("Warp", "Warp", 3, 0,
           [R(0.25, name="Länge", low="kurz", high="lang"), S("Leuchten", 0.0), CENTRE(), SP()]),
        OP("DirBlur", "gerichtete Weichzeichnung", 3, 1,
           [S("Leuchten", 0.0), L("Richtung", 0.4, 0.55, 0.6, 0.45), SP()]),
        OP("SoftRGBContrast", "Intensives Leuchten", 4, 1,
           [S("Glättung", 0.5), S("Leuchten", 0.5), SP()]),
    ]),
    ("artwork", [
        OP("Oilpaint", "Gemälde", 3, 1, [R(0.05)]),
        OP("ArtworkEnhance", "künstlerischer Kantenverstärker", 3, 1,
           [R(0.1), S("Detail", 0.5, low="grob", high="fein")]),
        OP("WaxPaint", "Wachsbild", 2, 1,
           [R(0.50, 50), S("Schärfe", 0.50), P("Position", 0.4, 0.4, 1)]),
        OP("SoftRelief", "Weiches Relief", 4, 1,
           [R(1.00, 50), S("Schärfe", 0.75), S("Glättung", 0.35), S("Farbtonung", 0.50),
            P("Lichtquelle", 0.4, 0.4, 1), C("Farbton", 0.47, 0.33, 0.16)]),
        OP("Plastics", "Folie", 3, 1,
           [R(0.50, 50, name="Details", low="fein", high="grob"),
            S("Transparenz", 0.60, low="solide", high="Folie"), P("Position", 0.75, 0.25, 1)],
           cbw=1),
        OP("ColorSolarize", "Solarize", 1, 1, [S("Stärke", 0.25)]),
        OP("ComicPaint", "Comic-Stil", 1, 1,
           [R(0.2, 50), S("Linienstärke", 0.5), S("Solarisierung", 0.0), S("Abstufungen", 0.5),
            C("Farbe", 0.01, 0.01, 0.01)], pre="95"),
        OP("PencilPaint", "Bleistiftzeichnung", 3, 1,
           [S("Linienstärke", 0.5), S("Linienhärte", 0.5, low="weich", high="hart"), SP()],
           pre="95"),
        OP("TiltShift", "Tilt Shift", 2, 0,
           [R(0.1), S("Breite", 0.5), S("Farbe", 0.5), L("Schärfegrenze", 0.1, 0.4, 0.9, 0.6)],
           pre="00"),
        OP("Posterize", "Posterize", 1, 1, [S("Abstufungen", 0.5, low="wenig", high="viel")]),
        OP("UnderWater", "Unter Wasser", 4, 1,
           [S("Wassertiefe", 0.25, 0, 50, "m", low="0m", high="50m")]),
        OP("WaveDistort", "Wave Distort", 4, 0,
           [S("horizontal Frequenz", 0.5), S("vertikal Frequenz", 0.5),
            S("horizontal Amplitude", 0.1), S("vertikal Amplitude", 0.1),
            S("Zoom", 0.0, 100, 200, low="1:1", high="2-fach"), SP("Wellenreflektion")]),
        OP("Border", "Rahmen", 1, 0,
           [S("Rundung", 0.5), S("Breite", 0.1), C("Randfarbe", 1.0, 1.0, 1.0)]),
        OP("StructureFilmframe", "Struktur (Filmrahmen)", 4, 0, [T(300, 323), S("Intensität", 1.0)]),
        OP("SinCity", "Sin City", 3, 1,
           [SP("Gradationskurve", category=0, visible=False), C("Farbton", 0.43, 0.2, 0.2)]),
        OP("InvSinCity", "Sin City Invers", 3, 1,
           [SP("Gradationskurve", category=0, visible=False), C("Farbton", 0.43, 0.2, 0.2)]),
        OP("TiltFog", "Nebel", 4, 0,
           [S("Breite", 0.5), S("Dichte", 0.5), S("Struktur", 0.5),
            L("Position", 0.1, 0.95, 0.9, 0.95), C("Farbton", 0.9, 0.9, 0.9)]),
        OP("Stars", "Sternenhimmel", 4, 0,
           [S("Dichte", 0.15), S("Größe", 0.25), S("Himmelschärfe", 0.5),
            P("Horizont", 0.5, 0.5, 0), C("Himmelfarbe", 0.39, 0.50, 0.74)]),
        OP("Moon", "Mond", 4, 0,
           [S("Größe", 0.20), S("Phase", 0.5, low="Neumond", high="Neumond"), S("Intensität", 1.0),
            S("Farbe", 0.5), S("Leuchten", 0.5), P("Position", 0.5, 0.20, 0)]),
        OP("Cubify", "Würfel", 2, 0,
           [S("Größe", 0.5, 1, 8, "px", low="klein", high="groß"), S("Transparenz", 0.0),
            S("Rand", 0.0, 0, 8, "px"), SP()]),
        OP("LensFlare", "Linsenreflexion", 4, 0,
           [S("Intensität", 0.5), S("Größe", 0.5), P("Lichtquelle", 0.25, 0.25, 1)]),
        OP("Rain", "Regen", 4, 1,
           [S("Dichte", 0.25), S("Länge", 0.25), S("Richtung", 0.5, -100, 100, low="links", high="rechts"),
            S("Transparenz", 0.5)]),
        OP("Regenbogen", "Regenbogen", 4, 0,
           [S("Intensität", 0.5), S("Radius", 0.5), S("Breite", 0.5),
            S("Bogen links", 0.0, low="lang", high="kurz"), S("Bogen rechts", 1.0, low="kurz", high="lang"),
            P("Position", 0.5, 0.5, 0)]),
        OP("Bubble", "Bubble-Tea", 2, 0,
           [S("Raster", 0.25, low="fein", high="grob"), S("Struktur", 0.5),
            P("Lichtquelle", 0.25, 0.25, 1)]),
        OP("Painting", "Pinselzeichnung", 2, 1,
           [S("Pinsel", 0.5, 1, 100, "px", low="klein", high="groß"),
            S("Schärfe", 0.5, 1, 100, low="fein", high="grob")]),
        OP("Oelbild", "Barock Gemälde", 3, 1,
           [R(0.20, 50, name="Relief"), S("Pinsel", 0.5, 1, 100, "px", low="klein", high="groß"),
            S("Schärfe", 0.3, 1, 100, low="fein", high="grob"), P("Lichtquelle", 0.2, 0.2, 1)]),
        OP("Mandelbrot", "Mandelbrot", 4, 0,
           [S("Iterationen", 0.0241, 16, 10000, " "), S("Zoom", 0.0, 1, 100, " ", low="1:1", high="100-fach"),
            S("FarbOffset", 0.25), CENTRE("Position"), C("Farbton", 0.5, 0.7, 0.7)]),
        OP("Snow", "Schnee", 4, 1, [S("Dichte", 0.25), S("Größe", 0.25), S("Intensität", 0.5)]),
        OP("AirBubbles", "Luftblasen", 4, 1,
           [S("Dichte", 0.25), S("Größe", 0.25), S("Intensität", 0.5), S("Emitter", 0.5),
            P("Position", 0.5, 0.9, 0)]),
        OP("SoapBubbles", "Seifenblasen", 4, 1,
           [S("Dichte", 0.25), S("Größe", 0.25), S("Intensität", 0.5), S("Emitter", 0.5),
            P("Position", 0.5, 0.5, 0)]),
        OP("PolarLight", "Polarlicht", 4, 0,
           [S("Intensität", 0.5), S("Höhe", 0.5), S("Fluktuation", 0.5), S("Variante", 0.3),
            L("Position", 0.1, 0.3, 0.9, 0.3), C("Farbton", 0.2, 1.0, 0.5)]),
        OP("Popart", "Pop-Art", 2, 0,
           [S("Anzahl", 0.111, 1, 10, " ", low="1", high="10"), S("Farbton", 0.5, -180, 180, "°"),
            S("Sättigung", 0.5, -100, 100), S("Farbabstand", 0.5), S("Abstufungen", 0.5)]),
        OP("Psycho", "Psychedelic", 3, 1,
           [S("Farbton", 0.5, -180, 180, "°"), S("Sättigung", 0.5, -100, 100),
            S("Farbabstand", 0.5), SP()]),
        # Effects without a CPU kernel: catalogued, never shown.
        OP("Superquadric", "Superquadric", 4, 0,
           [S("Exponent", 0.5), S("Größe", 0.5), S("Rundung", 0.5), S("Drehung", 0.5, -180, 180, "°"),
            CENTRE("Position"), SP()], visible=0),
        OP("3dshowz", "3D-Depthmap", 4, 0, [S("Intensität", 1.0)], visible=0),
        OP("3dlight", "3D-Licht", 4, 0,
           [R(1.0, 50), S("Tiefe", 0.5), S("Glanz", 0.5), CENTRE("Position"),
            C("Lichtfarbe", 1.0, 1.0, 1.0)], visible=0),
        OP("3draytrace", "3D-Raytrace", 4, 0,
           [R(1.0, 50), S("Tiefe", 0.5), S("Glanz", 0.5), S("Präzision", 0.0), S("Schatten", 0.3),
            S("Schattentiefe", 0.75), CENTRE("Position"), C("Lichtfarbe", 1.0, 1.0, 1.0)], visible=0),
        OP("3dstereo", "3D-Anaglyph", 4, 0,
           [S("Stärke", 0.5), S("Fokuspunkt", 1.0), S("Halbton", 0.5), S("Graustufen", 0.25)],
           visible=0),
        OP("3dfocallength", "3D-Brennweite/Drehung", 4, 0,
           [S("Brennweite", 0.5), S("Fokuspunkt", 1.0), CENTRE("Drehpunkt")], visible=0),
        OP("3ddof", "3D-DepthOfField", 4, 0,
           [S("Unschärfe", 0.5), S("Fokuspunkt", 0.5), S("Schärfentiefe", 0.5)],
           visible=0),
        OP("3ddepthfog", "3D-Tiefennebel", 4, 0,
           [S("Dichte", 0.5), S("Tiefe", 0.5), C("Farbton", 0.9, 0.9, 0.9)],
           visible=0),
        OP("3dstructure", "3D-Struktur", 4, 0,
           [S("Struktur", 0.0), S("Feinheit", 0.1), S("Prägung", 0.5), S("Tiefe", 0.5),
            SP(), C("Farbton", 1.0, 1.0, 1.0)], visible=0),
        OP("3dsnowcover", "3D-Schneedecke", 4, 0,
           [S("Menge", 0.5), S("Tiefe", 0.5), S("Glättung", 0.5), S("Intensität", 0.5),
            C("Farbton", 1.0, 1.0, 1.0)], visible=0),
        OP("3drotation", "3D-Rotation", 4, 0,
           [S("Horizontal", 0.5, -180, 180, "°"), S("Vertikal", 0.5, -180, 180, "°"),
            S("Tiefe", 0.5), S("Perspektive", 0.1), S("Zoom", 0.4), S("Anaglyph", 0.0),
            S("Art", 0.0), S("Schattierung", 0.0)], visible=0),
    ]),
]


# --- writing -------------------------------------------------------------------

def num(v):
    """Numbers as the catalogue writes them: shortest plain decimal."""
    if isinstance(v, str):
        return v
    if float(v).is_integer():
        return str(int(v))
    return repr(float(v))


def attrs(pairs):
    return " ".join("%s=%s" % (k, quoteattr(str(v))) for k, v in pairs)


def control_xml(op_type, short, c):
    tip = c.get("tip") or "tooltip %s %s %s" % (TYPE_ABBREV[op_type], short, c.get("name", ""))
    vis = "1" if c["visible"] else "0"
    k = c["kind"]
    if k == "slider":
        pairs = [("visible", vis), ("version", "0"), ("isradius", "1" if c["radius"] else "0"),
                 ("style", c["style"]), ("tooltip", tip), ("name", c["name"]),
                 ("low", c["low"]), ("high", c["high"]), ("min", num(c["min"])),
                 ("max", num(c["max"])), ("unit", c["unit"]), ("default", num(c["default"])),
                 ("grating", num(c["grating"]))]
        if c["texture"]:
            pairs.append(("hastexture", "1"))
        return "<slider %s/>" % attrs(pairs)
    if k == "position":
        return "<position %s/>" % attrs([("visible", vis), ("version", "0"), ("tooltip", tip),
                                          ("name", c["name"]), ("type", num(c["type"])),
                                          ("x", num(c["x"])), ("y", num(c["y"]))])
    if k == "line":
        return "<line %s/>" % attrs([("visible", vis), ("version", "0"), ("tooltip", tip),
                                      ("name", c["name"]), ("x1", num(c["x1"])), ("y1", num(c["y1"])),
                                      ("x2", num(c["x2"])), ("y2", num(c["y2"]))])
    if k == "spline":
        return "<spline %s/>" % attrs([("visible", vis), ("version", "0"), ("tooltip", tip),
                                        ("name", c["name"]), ("category", num(c["category"])),
                                        ("default", num(c["default"]))])
    if k == "color":
        return "<color %s/>" % attrs([("visible", vis), ("version", "0"), ("tooltip", tip),
                                       ("name", c["name"]), ("r", num(c["r"])), ("g", num(c["g"])),
                                       ("b", num(c["b"]))])
    if k == "combo":
        return "<combo %s/>" % attrs([("visible", vis), ("version", "0"), ("tooltip", c["tip"])])
    if k == "geometry":
        return "<geometry %s/>" % attrs([("visible", vis), ("version", "0"), ("tooltip", c["tip"])])
    raise ValueError(k)


PP_DOCTYPE = """<!DOCTYPE operators [
<!ELEMENT operators (operator*)>
<!ELEMENT operator (slider|position|line|spline|color|combo|geometry)*>
<!ATTLIST operator visible (0|1) #REQUIRED version CDATA #REQUIRED name CDATA #REQUIRED
    kernel CDATA #REQUIRED
    type (tonemapping|enhance|geometry|exposure|color|smooth|artwork) #REQUIRED
    precalcSmooth CDATA #REQUIRED readBWpoint (0|1) #REQUIRED calcBW (0|1) #REQUIRED
    calcGradation (0|1) #REQUIRED pano (0|1) #REQUIRED>
<!ELEMENT slider EMPTY>
<!ATTLIST slider visible (0|1) #REQUIRED version CDATA #REQUIRED isradius (0|1) #REQUIRED
    style CDATA #REQUIRED tooltip CDATA #REQUIRED name CDATA #REQUIRED low CDATA #REQUIRED
    high CDATA #REQUIRED min CDATA #REQUIRED max CDATA #REQUIRED unit CDATA #REQUIRED
    default CDATA #REQUIRED grating CDATA #REQUIRED hastexture (1) #IMPLIED>
<!ELEMENT position EMPTY>
<!ATTLIST position visible (0|1) #REQUIRED version CDATA #REQUIRED tooltip CDATA #REQUIRED
    name CDATA #REQUIRED type CDATA #REQUIRED x CDATA #REQUIRED y CDATA #REQUIRED>
<!ELEMENT line EMPTY>
<!ATTLIST line visible (0|1) #REQUIRED version CDATA #REQUIRED tooltip CDATA #REQUIRED
    name CDATA #REQUIRED x1 CDATA #REQUIRED y1 CDATA #REQUIRED x2 CDATA #REQUIRED
    y2 CDATA #REQUIRED>
<!ELEMENT spline EMPTY>
<!ATTLIST spline visible (0|1) #REQUIRED version CDATA #REQUIRED tooltip CDATA #REQUIRED
    name CDATA #REQUIRED category CDATA #REQUIRED default CDATA #REQUIRED>
<!ELEMENT color EMPTY>
<!ATTLIST color visible (0|1) #REQUIRED version CDATA #REQUIRED tooltip CDATA #REQUIRED
    name CDATA #REQUIRED r CDATA #REQUIRED g CDATA #REQUIRED b CDATA #REQUIRED>
<!ELEMENT combo EMPTY>
<!ATTLIST combo visible (0|1) #REQUIRED version CDATA #REQUIRED tooltip CDATA #REQUIRED>
<!ELEMENT geometry EMPTY>
<!ATTLIST geometry visible (0|1) #REQUIRED version CDATA #REQUIRED tooltip CDATA #REQUIRED>
]>"""


def write_pp(path):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', PP_DOCTYPE, "<operators>"]
    for op_type, ops in CATALOGUE:
        out.append("  <!-- %s -->" % op_type)
        for op in ops:
            assert len(op["controls"]) <= 10, op["kernel"]
            head = attrs([("visible", op["visible"]), ("version", op["version"]),
                          ("name", op["name"]), ("kernel", op["kernel"]), ("type", op_type),
                          ("precalcSmooth", op["pre"]), ("readBWpoint", op["rbw"]),
                          ("calcBW", op["cbw"]), ("calcGradation", op["cgr"]),
                          ("pano", op["pano"])])
            if not op["controls"]:
                out.append("  <operator %s/>" % head)
                continue
            out.append("  <operator %s>" % head)
            for c in op["controls"]:
                out.append("    " + control_xml(op_type, op["short"], c))
            out.append("  </operator>")
    out.append("</operators>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


# --- HDR weighting catalogue -----------------------------------------------------

HDR_OPERATORS = [
    # name, kernel, visible, version, visible slots, kind
    ("Durchschnitt", "HDRaverage", 1, 0, (2,), "plain"),
    ("Entropie", "FastHDRentropy", 1, 0, (2, 3, 4), "plain"),
    ("Luminanz Distanz", "FastHDRdistance", 1, 0, (1, 2, 3, 4), "plain"),
    ("Farbmix", "FastHDRrgrbgb", 1, 200, (1, 2, 3, 4), "plain"),
    ("Luminanz Entropie", "HDRlumentropy", 1, 200, (1, 2, 3, 4), "plain"),
    ("Luminanz RGB", "HDRlumrgb", 1, 200, (1, 2, 3, 4), "plain"),
    ("lineare Luminanz", "HDRlinear", 1, 200, (1, 2, 3, 4), "plain"),
    ("logarithmische Luminanz", "HDRloglinear", 1, 300, (1, 2, 3, 4), "plain"),
    ("quadrische Luminanz", "HDRquadriclinear", 1, 300, (1, 2, 3, 4), "plain"),
    ("Farbsättigung", "HDRsatlig", 1, 300, (1, 2, 3, 4), "plain"),
    ("absolute Distanz", "FastHDRabsdist", 1, 300, (2, 3, 4), "absdist"),
    ("Focus Stacking MSE", "HDRfocusstackmse", 0, 400, (0, 2, 4), "focus-wide"),
    ("Focus Stacking MCE", "HDRfocusstackmce", 0, 400, (0, 2, 4), "focus-wide"),
    ("Focus Stacking Pyramid MSE", "HDRfocusstackpyramidmse", 0, 400, (0, 4), "pyramid"),
    ("Focus Stacking Pyramid MCE", "HDRfocusstackpyramidmce", 0, 400, (0, 4), "pyramid"),
    ("Focus Stacking Lin", "HDRfocusstacklin", 0, 400, (0, 2, 4), "focus"),
    ("Focus Stacking Lum", "HDRfocusstacklum", 0, 400, (0, 2, 4), "focus"),
    ("Focus Stacking RGB", "HDRfocusstackrgb", 0, 400, (2, 4), "focus"),
    ("Focus Stacking Varianz", "HDRfocusstackvar", 0, 400, (2, 4), "focus"),
]

HDR_PARAMETERS = [
    dict(name="Radius", order=4, style=" ", tooltip="tooltip Radius", low="niedrig",
         high="hoch", unit="px", min=0, max=100, default="0.01", grating="5"),
    dict(name="Halo-Anpassung", order=3, style="stop:0 #bfbfbf, stop:0.5 #3f3f3f, stop:1 #bfbfbf",
         tooltip="tooltip Halo Anpassung", low="gering", high="hoch", unit=" ", min=0, max=100,
         default="0.50", grating="0.0"),
    dict(name="Entrauschung", order=0, style="stop:0 #bfbfbf, stop:1 #3f3f3f",
         tooltip="tooltip Entrauschung", low="scharf", high="weich", unit="%", min=0, max=100,
         default="0.00", grating="0.0"),
    dict(name="Nacht-Tag", order=2, style="stop:0 #07070f, stop:1 #efefcf",
         tooltip="tooltip Nacht-Tag", low="Nacht", high="Tag", unit="min", min=-360, max=360,
         default="0.50", grating="0.0"),
    dict(name="Glättung", order=1, style=" ", tooltip="tooltip Glättung", low="hart",
         high="weich", unit="%", min=0, max=100, default="0.5", grating="0.0"),
]

HDR_DOCTYPE = """<!DOCTYPE operators [
<!ELEMENT operators (operator+)>
<!ELEMENT operator (parameter+)>
<!ATTLIST operator visible (0|1) "1" version CDATA #REQUIRED name CDATA #REQUIRED
    kernel CDATA #REQUIRED>
<!ELEMENT parameter EMPTY>
<!ATTLIST parameter visible (0|1) "1" order CDATA #REQUIRED type (slider) "slider"
    style CDATA #REQUIRED tooltip CDATA #REQUIRED name CDATA #REQUIRED low CDATA #REQUIRED
    high CDATA #REQUIRED unit CDATA #REQUIRED min CDATA #REQUIRED max CDATA #REQUIRED
    default CDATA #REQUIRED grating CDATA #REQUIRED>
]>"""


def hdr_parameter(slot, visible_slots, kind):
    p = dict(HDR_PARAMETERS[slot])
    if kind == "absdist" and slot == 4:
        p["default"] = "0.0"
    if kind.startswith("focus") or kind == "pyramid":
        if slot == 0:
            p["tooltip"] = "tooltip Focus Radius"
            if kind in ("focus-wide", "pyramid"):
                p["default"] = "0.50"
        if slot == 3:
            p["default"] = "0.00"
        if slot == 4:
            p["default"] = "0.25"
            if kind == "pyramid":
                p["name"] = "Focus Glättung"
                p["tooltip"] = "tooltip Focus Glättung"
    pairs = [("visible", "1" if slot in visible_slots else "0"), ("order", p["order"]),
             ("type", "slider"), ("style", p["style"]), ("tooltip", p["tooltip"]),
             ("name", p["name"]), ("low", p["low"]), ("high", p["high"]), ("unit", p["unit"]),
             ("min", p["min"]), ("max", p["max"]), ("default", p["default"]),
             ("grating", p["grating"])]
    return "<parameter %s/>" % attrs(pairs)


def write_hdr(path):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', HDR_DOCTYPE, "<operators>"]
    for name, kernel, visible, version, slots, kind in HDR_OPERATORS:
        out.append("  <operator %s>" % attrs([("visible", visible), ("version", version),
                                               ("name", name), ("kernel", "MP_calcPixel" + kernel)]))
        for slot in range(5):
            out.append("    " + hdr_parameter(slot, slots, kind))
        out.append("  </operator>")
    out.append("</operators>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


# --- film types ----------------------------------------------------------------

FILM_FIELDS = ["gradation", "brightness", "contrast", "denoisesharp", "saturation",
               "temperature", "grainstrength", "grainsize", "pal_red", "pal_ora", "pal_yel",
               "pal_grn", "pal_cya", "pal_blu", "pal_pur", "pal_mag", "infrared"]

NEUTRAL = dict(gradation=0.0, brightness=0.5, contrast=0.5, denoisesharp=0.0, saturation=0.5,
               temperature=0.36, grainstrength=0.0, grainsize=0.0, pal_red=0.5, pal_ora=0.5,
               pal_yel=0.5, pal_grn=0.5, pal_cya=0.5, pal_blu=0.5, pal_pur=0.5, pal_mag=0.5,
               infrared=0.0)


def film(name, **changes):
    values = dict(NEUTRAL)
    for k, v in changes.items():
        assert k in values, k
        values[k] = v
    return name, values


# The first entry stands for "no film type"; its values are never applied.
FILM_TYPES = [
    film("kein Filmtyp"),
    film("Farbnegativ 100", gradation=0.03, contrast=0.52, saturation=0.55, temperature=0.35,
         grainstrength=0.10, grainsize=0.2),
    film("Farbnegativ 400", gradation=0.02, brightness=0.52, saturation=0.53, temperature=0.34,
         grainstrength=0.25, grainsize=0.35, denoisesharp=-0.1),
    film("Farbnegativ 800", brightness=0.53, contrast=0.48, saturation=0.5, temperature=0.33,
         grainstrength=0.40, grainsize=0.5, denoisesharp=-0.2),
    film("Diafilm brillant", gradation=0.08, contrast=0.58, saturation=0.68, temperature=0.37,
         grainstrength=0.08, grainsize=0.15, denoisesharp=0.2, pal_red=0.56, pal_grn=0.56,
         pal_blu=0.6, pal_cya=0.55),
    film("Diafilm natürlich", gradation=0.05, contrast=0.55, saturation=0.58, temperature=0.36,
         grainstrength=0.08, grainsize=0.15, denoisesharp=0.1),
    film("Porträt warm", gradation=-0.03, brightness=0.52, contrast=0.47, saturation=0.48,
         temperature=0.31, grainstrength=0.12, grainsize=0.3, denoisesharp=-0.15,
         pal_red=0.52, pal_ora=0.55),
    film("Kino kühl", gradation=0.06, contrast=0.55, saturation=0.42, temperature=0.43,
         grainstrength=0.15, grainsize=0.3, pal_ora=0.58, pal_cya=0.58, pal_blu=0.55,
         pal_grn=0.45),
    film("Cross-Entwicklung", gradation=0.12, contrast=0.6, saturation=0.62, temperature=0.4,
         grainstrength=0.2, grainsize=0.25, pal_yel=0.62, pal_grn=0.6, pal_cya=0.6,
         pal_mag=0.4, pal_red=0.45),
    film("Verblasst", gradation=-0.1, brightness=0.56, contrast=0.4, saturation=0.35,
         temperature=0.33, grainstrength=0.18, grainsize=0.4, pal_blu=0.42, pal_cya=0.44),
    film("Schwarzweiß klassisch", gradation=0.05, contrast=0.56, saturation=0.0,
         grainstrength=0.3, grainsize=0.35, denoisesharp=0.1),
    film("Schwarzweiß hart", gradation=0.15, contrast=0.65, saturation=0.0,
         grainstrength=0.45, grainsize=0.45, denoisesharp=0.25),
    film("Schwarzweiß weich", gradation=-0.05, brightness=0.53, contrast=0.45, saturation=0.0,
         grainstrength=0.2, grainsize=0.5, denoisesharp=-0.2),
    film("Infrarot", gradation=0.08, contrast=0.58, saturation=0.2, temperature=0.38,
         grainstrength=0.35, grainsize=0.4, infrared=0.8, pal_grn=0.3, pal_blu=0.7),
    film("Infrarot Farbe", gradation=0.05, contrast=0.55, saturation=0.62, infrared=0.5,
         grainstrength=0.25, grainsize=0.35, pal_grn=0.7, pal_red=0.35, pal_mag=0.65),
    film("Sepia alt", gradation=-0.02, brightness=0.52, contrast=0.5, saturation=0.2,
         temperature=0.18, grainstrength=0.35, grainsize=0.5, denoisesharp=-0.1,
         pal_ora=0.65, pal_yel=0.6),
]


def write_filmtypes(path):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<filmtypes>"]
    for name, values in FILM_TYPES:
        pairs = [("visible", "1"), ("version", "0"), ("name", name)]
        pairs += [(k, "%.3f" % values[k]) for k in FILM_FIELDS]
        out.append("  <operator %s/>" % attrs(pairs))
    out.append("</filmtypes>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    write_pp(os.path.join(HERE, "PPOperators.xml"))
    write_hdr(os.path.join(HERE, "HDROperators.xml"))
    write_filmtypes(os.path.join(HERE, "..", "settings", "filmtypes_varnelo.xml"))
