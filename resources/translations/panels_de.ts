<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>HDRPostProcessingDockWidget</name>
    <message>
        <source>Tooltip Farbfilter weiss</source>
        <translation>Weißfilter: neutrale Grauwandlung.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter rot</source>
        <translation>Rotfilter: dunkelt blauen Himmel ab, hellt Haut- und Rottöne auf.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter orange</source>
        <translation>Orangefilter: mehr Kontrast in Himmel und Wolken.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter gelb</source>
        <translation>Gelbfilter: etwas dunklerer Himmel, natürliche Töne.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter grun</source>
        <translation>Grünfilter: hellt Laub und Pflanzen auf.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter cyan</source>
        <translation>Cyanfilter: hellt Wasser und Himmel auf.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter blau</source>
        <translation>Blaufilter: hellt den Himmel auf, dunkelt Rot und Orange ab.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter violett</source>
        <translation>Violettfilter: hellt Violett- und Magentatöne auf.</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Tageslicht</source>
        <translation>Das Tonemapping wirkt einmal.</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Dämmerung</source>
        <translation>Das Tonemapping wirkt ein weiteres Mal auf sein eigenes Ergebnis.</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Nacht</source>
        <translation>Das Tonemapping wirkt zwei weitere Male auf sein eigenes Ergebnis.</translation>
    </message>
    <message>
        <source>tooltip Greyscale Farbton Slider</source>
        <translation>Farbton des Farbfilters der Grauwandlung.</translation>
    </message>
    <message>
        <source>tooltip Greyscale Intensity Slider</source>
        <translation>Stärke des Farbfilters der Grauwandlung.</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung im Tonemapping</source>
        <translation>Wie oft ein Tonemapping-Operator auf sein eigenes Ergebnis wirkt.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ keiner</source>
        <translation>Kein Strukturtyp.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Landschaft</source>
        <translation>Landschaft: Wiesen, Himmel und Wolken.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Altstadt</source>
        <translation>Altstadt: Himmel, Holz, Stein und Beton.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Strand</source>
        <translation>Strand: Sand, Wasser, Himmel und Gischt.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Blumen</source>
        <translation>Blumen: Himmel, Blüten und Pflanzen.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wald</source>
        <translation>Wald: grünes Laub, Herbstlaub und Himmel.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wüste</source>
        <translation>Wüste: Sand, Steine, Pflanzen und Himmel.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schneeberge</source>
        <translation>Schneeberge: Schnee, Himmel und Pflanzen.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schärfe</source>
        <translation>Schärfe: Bereiche hoher, mittlerer und geringer Schärfe.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Helligkeit</source>
        <translation>Helligkeit: Lichter, Mitteltöne und Schatten.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Farbe</source>
        <translation>Farbe: kräftige, normale und geringe Farben.</translation>
    </message>
    <message>
        <source>tooltip Struktur-Assistent</source>
        <translation>Teilt das Bild nach einem Motivtyp in Bereiche und gibt jedem eine eigene Strukturstärke.</translation>
    </message>
    <message>
        <source>tooltip Struktur anzeigen</source>
        <translation>Markiert die Bereiche in ihren Farben.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Zero</source>
        <translation>Setzt alle Bereichsstärken auf 0 %.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Full</source>
        <translation>Setzt alle Bereichsstärken auf 100 %.</translation>
    </message>
    <message>
        <source>tooltip Struktur Slider</source>
        <translation>Strukturstärke dieses Bereichs.</translation>
    </message>
    <message>
        <source>tooltip Struktur Glättung Slider</source>
        <translation>Wie weich die Bereiche ineinander übergehen.</translation>
    </message>
    <message>
        <source>tooltip Season Slider</source>
        <translation>Von winterlich bis sommerlich.</translation>
    </message>
    <message>
        <source>tooltip Dream Slider</source>
        <translation>Von verträumt bis dramatisch.</translation>
    </message>
    <message>
        <source>tooltip Cool Slider</source>
        <translation>Von cool bis aufgebracht.</translation>
    </message>
    <message>
        <source>tooltip Happyness Slider</source>
        <translation>Von trist bis glamour.</translation>
    </message>
    <message>
        <source>tooltip Secret Slider</source>
        <translation>Von geheimnisvoll bis sanft.</translation>
    </message>
    <message>
        <source>tooltip Focus Slider</source>
        <translation>Von abschweifend bis konzentriert.</translation>
    </message>
    <message>
        <source>tooltip Age Slider</source>
        <translation>Von alt bis modern.</translation>
    </message>
    <message>
        <source>EM Preset: neutral</source>
        <translation>neutral</translation>
    </message>
    <message>
        <source>EM Preset: sommerlich &amp; glamour</source>
        <translation>sommerlich &amp; glamour</translation>
    </message>
    <message>
        <source>EM Preset: geheimnisvoll &amp; dramatisch</source>
        <translation>geheimnisvoll &amp; dramatisch</translation>
    </message>
    <message>
        <source>EM Preset: verträumt &amp; alt</source>
        <translation>verträumt &amp; alt</translation>
    </message>
    <message>
        <source>EM Preset: glamour &amp; sanft</source>
        <translation>glamour &amp; sanft</translation>
    </message>
    <message>
        <source>EM Preset: winterlich &amp; dramatisch</source>
        <translation>winterlich &amp; dramatisch</translation>
    </message>
    <message>
        <source>EM Preset: modern &amp; verträumt</source>
        <translation>modern &amp; verträumt</translation>
    </message>
    <message>
        <source>EM Preset: alt &amp; geheimnisvoll</source>
        <translation>alt &amp; geheimnisvoll</translation>
    </message>
    <message>
        <source>EM Preset: dramatisch &amp; trist</source>
        <translation>dramatisch &amp; trist</translation>
    </message>
    <message>
        <source>EM Preset: sanft &amp; konzentriert</source>
        <translation>sanft &amp; konzentriert</translation>
    </message>
    <message>
        <source>EM Preset: abschweifend &amp; geheimnisvoll</source>
        <translation>abschweifend &amp; geheimnisvoll</translation>
    </message>
    <message>
        <source>EM Preset: geheimnisvoll &amp; verträumt</source>
        <translation>geheimnisvoll &amp; verträumt</translation>
    </message>
    <message>
        <source>EM Preset: aufgebracht &amp; dramatisch</source>
        <translation>aufgebracht &amp; dramatisch</translation>
    </message>
    <message>
        <source>EM Preset: sommerlich &amp; cool</source>
        <translation>sommerlich &amp; cool</translation>
    </message>
    <message>
        <source>EM Preset: verträumt &amp; sommerlich</source>
        <translation>verträumt &amp; sommerlich</translation>
    </message>
    <message>
        <source>EM Preset: modern &amp; trist</source>
        <translation>modern &amp; trist</translation>
    </message>
    <message>
        <source>EM Preset: trist &amp; winterlich</source>
        <translation>trist &amp; winterlich</translation>
    </message>
    <message>
        <source>EM Preset: cool &amp; glamour</source>
        <translation>cool &amp; glamour</translation>
    </message>
    <message>
        <source>EM Preset: abschweifend &amp; verträumt</source>
        <translation>abschweifend &amp; verträumt</translation>
    </message>
    <message>
        <source>EM Preset: dramatisch &amp; alt</source>
        <translation>dramatisch &amp; alt</translation>
    </message>
    <message>
        <source>EM Preset: verträumt &amp; abschweifend</source>
        <translation>verträumt &amp; abschweifend</translation>
    </message>
    <message>
        <source>tooltip Emotions-Assistent</source>
        <translation>Beschreibt die Stimmung des Bildes auf sieben Skalen.</translation>
    </message>
    <message>
        <source>Tooltip Emotion Combobox</source>
        <translation>Stimmungsvorgaben.</translation>
    </message>
    <message>
        <source>tooltip Emotion ResetButton</source>
        <translation>Zurück zur neutralen Stimmung.</translation>
    </message>
    <message>
        <source>tooltip EmotionButton</source>
        <translation>Verschiebt die Skala um einen Schritt zu dieser Seite.</translation>
    </message>
    <message>
        <source>tooltip Emotion Decrease</source>
        <translation>Schwächt die ganze Stimmung ab.</translation>
    </message>
    <message>
        <source>tooltip Emotion Random</source>
        <translation>Würfelt eine Stimmung aus.</translation>
    </message>
    <message>
        <source>tooltip Emotion Increase</source>
        <translation>Verstärkt die ganze Stimmung.</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Optimal</source>
        <translation>Ermittelt die beste Entrauschung für das Bild.</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Slider</source>
        <translation>Verschiebt die Entrauschung gegenüber dem Optimum.</translation>
    </message>
    <message>
        <source>tooltip Gamma Optimal</source>
        <translation>Ermittelt den besten Tonwert für das Bild.</translation>
    </message>
    <message>
        <source>tooltip Gamma Slider</source>
        <translation>Verschiebt den Tonwert gegenüber dem Optimum.</translation>
    </message>
    <message>
        <source>tooltip Klarheit Optimal</source>
        <translation>Ermittelt die beste Klarheit für das Bild.</translation>
    </message>
    <message>
        <source>tooltip Klarheit Slider</source>
        <translation>Verschiebt die Klarheit gegenüber dem Optimum.</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Optimal</source>
        <translation>Ermittelt die beste Farbdynamik für das Bild.</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Slider</source>
        <translation>Verschiebt die Farbdynamik gegenüber dem Optimum.</translation>
    </message>
    <message>
        <source>tooltip Schärfen Optimal</source>
        <translation>Ermittelt die beste Schärfung für das Bild.</translation>
    </message>
    <message>
        <source>tooltip Schärfen Slider</source>
        <translation>Verschiebt die Schärfung gegenüber dem Optimum.</translation>
    </message>
    <message>
        <source>tooltip Optimierungs-Assistent</source>
        <translation>Ermittelt die besten Werte für das Bild; die Regler verschieben das Ergebnis.</translation>
    </message>
    <message>
        <source>tooltip Optimize Alle aktivieren</source>
        <translation>Schaltet alle Optimierungen ein.</translation>
    </message>
    <message>
        <source>tooltip Optimize Alles abschalten</source>
        <translation>Schaltet alle Optimierungen ab.</translation>
    </message>
    <message>
        <source>tooltip Kratzer &amp; Sensorfehler</source>
        <translation>Entfernt Kratzer und Sensorverunreinigungen mit Stempeln.</translation>
    </message>
    <message>
        <source>tooltip Korrekturfenster Öffnen</source>
        <translation>Öffnet das Korrekturfenster mit dem aktuellen Ergebnis.</translation>
    </message>
    <message>
        <source>tooltip Stencil an/aus</source>
        <translation>Zeigt die Korrekturen an oder blendet sie aus.</translation>
    </message>
    <message>
        <source>tooltip Web-Animationen</source>
        <translation>Speichert eine Animation des Ergebnisses für eine Webseite.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Title</source>
        <translation>Titel, der mit der Animation gezeigt wird.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Autor</source>
        <translation>Autor, der mit der Animation gezeigt wird.</translation>
    </message>
    <message>
        <source>tooltip Jpg-Qualität</source>
        <translation>JPEG-Qualität der Bilder der Animation.</translation>
    </message>
    <message>
        <source>tooltip Web-Animation speichern</source>
        <translation>Schreibt die Web-Animation des aktuellen Ergebnisses.</translation>
    </message>
    <message>
        <source>Alle abschalten</source>
        <translation>Alle abschalten</translation>
    </message>
    <message>
        <source>Alle aktivieren</source>
        <translation>Alle aktivieren</translation>
    </message>
    <message>
        <source>Autor:</source>
        <translation>Autor:</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Bildstimmungs-Assistent</source>
        <translation>Bildstimmungs-Assistent</translation>
    </message>
    <message>
        <source>Dämmerung</source>
        <translation>Dämmerung</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Glättung</translation>
    </message>
    <message>
        <source>Grauwandlung</source>
        <translation>Grauwandlung</translation>
    </message>
    <message>
        <source>Jpg-Qualität</source>
        <translation>Jpg-Qualität</translation>
    </message>
    <message>
        <source>Korrekturfenster Öffnen</source>
        <translation>Korrekturfenster Öffnen</translation>
    </message>
    <message>
        <source>Kratzer/Sensorverunreinigungen</source>
        <translation>Kratzer/Sensorverunreinigungen</translation>
    </message>
    <message>
        <source>Lichtwirkung</source>
        <translation>Lichtwirkung</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Nacht</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent</source>
        <translation>Optimierungs-Assistent</translation>
    </message>
    <message>
        <source>Struktur-Assistent</source>
        <translation>Struktur-Assistent</translation>
    </message>
    <message>
        <source>Tageslicht</source>
        <translation>Tageslicht</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Web-Animation speichern</source>
        <translation>Web-Animation speichern</translation>
    </message>
    <message>
        <source>Web-Animationen</source>
        <translation>Web-Animationen</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>cool</source>
        <translation>cool</translation>
    </message>
    <message>
        <source>modern</source>
        <translation>modern</translation>
    </message>
</context>
</TS>
