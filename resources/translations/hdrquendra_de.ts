<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>Program</name>
    <message>
        <source>VERSION_NAME VARNELO</source>
        <translation>Varnelo Orvanta</translation>
    </message>
    <message>
        <source>VARNELO VERSION_NORMAL</source>
        <translation>1.14</translation>
    </message>
    <message>
        <source>V1.14.02132</source>
        <translation>V1.14.02132</translation>
    </message>
</context>
<context>
    <name>HDRMainWindow</name>
    <message>
        <source>wird als 8-Bit .tif gespeichert.</source>
        <translation>wird als 8-Bit .tif gespeichert.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .jpg gespeichert.</source>
        <translation>wird als 8-Bit .jpg gespeichert.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .tiff gespeichert.</source>
        <translation>wird als 16-Bit .tiff gespeichert.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .png gespeichert.</source>
        <translation>wird als 16-Bit .png gespeichert.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .jp2 gespeichert.</source>
        <translation>wird als 16-Bit .jp2 gespeichert.</translation>
    </message>
    <message>
        <source>wird als HDR .hdr gespeichert.</source>
        <translation>wird als HDR .hdr gespeichert.</translation>
    </message>
    <message>
        <source>wird als OpenEXR .exr gespeichert.</source>
        <translation>wird als OpenEXR .exr gespeichert.</translation>
    </message>
    <message>
        <source>wird als 32-Bit .tif32 gespeichert.</source>
        <translation>wird als 32-Bit .tif32 gespeichert.</translation>
    </message>
    <message>
        <source>wird als 32-Bit .pfm gespeichert.</source>
        <translation>wird als 32-Bit .pfm gespeichert.</translation>
    </message>
    <message>
        <source>Speichern erfolgreich</source>
        <translation>Speichern erfolgreich</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation>Dateifehler:</translation>
    </message>
    <message>
        <source>konnte nicht erstellt werden</source>
        <translation>konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</source>
        <translation>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.</source>
        <translation>Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.</translation>
    </message>
    <message>
        <source>Styles...</source>
        <translation>Stile...</translation>
    </message>
    <message>
        <source>StyleSheet 1</source>
        <translation>Stil 1</translation>
    </message>
    <message>
        <source>StyleSheet 2</source>
        <translation>Stil 2</translation>
    </message>
    <message>
        <source>StyleSheet 3</source>
        <translation>Stil 3</translation>
    </message>
    <message>
        <source>StyleSheet 4</source>
        <translation>Stil 4</translation>
    </message>
    <message>
        <source>StyleSheet 5</source>
        <translation>Stil 5</translation>
    </message>
    <message>
        <source>StyleSheet 6</source>
        <translation>Stil 6</translation>
    </message>
    <message>
        <source>StyleSheet 7</source>
        <translation>Stil 7</translation>
    </message>
    <message>
        <source>StyleSheet free</source>
        <translation>Freier Stil</translation>
    </message>
    <message>
        <source>Varnelo Start</source>
        <translation>&lt;html&gt;&lt;body&gt;
&lt;table width="100%" cellspacing="0" cellpadding="10"&gt;&lt;tr&gt;
&lt;td valign="top" width="490"&gt;&lt;img src="images\startup.png" width="480" height="270"&gt;&lt;/td&gt;
&lt;td valign="top"&gt;
&lt;h2&gt;Willkommen bei Varnelo Orvanta&lt;/h2&gt;
&lt;p&gt;Varnelo Orvanta macht aus einem Foto ein ausdrucksstarkes Bild: Tonemapping, Schärfe, Farbe, Geometrie und künstlerische Effekte, kombiniert in Voreinstellungen oder Schritt für Schritt im Expertenmodus.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;So beginnen Sie:&lt;/b&gt;&lt;/p&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;varnelo Einzelbild laden...&lt;/b&gt; öffnet ein Bild (JPEG, TIFF, PNG, RAW und viele mehr).&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Bilddaten-Browser...&lt;/b&gt; zeigt die Bilder eines Ordners zur Auswahl.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Projekt öffnen...&lt;/b&gt; setzt eine gespeicherte Bearbeitung fort.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Stapelverarbeitung...&lt;/b&gt; bearbeitet einen ganzen Ordner.&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;Sie können Bilder und Projekte auch auf dieses Fenster ziehen.&lt;/p&gt;
&lt;p&gt;Neuigkeiten und Hilfe: &lt;a href="CODE_HOMEPAGEURL"&gt;CODE_HOMEPAGEURL&lt;/a&gt;&lt;/p&gt;
&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;
&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>HomepageURL VARNELO NORMAL</source>
        <translation>https://varnelo.example.org/</translation>
    </message>
    <message>
        <source>UpdatepageURL VARNELO NORMAL</source>
        <translation>https://varnelo.example.org/update/</translation>
    </message>
    <message>
        <source>Homepage URL</source>
        <translation>CODE_HOMEPAGEURL?lang=de</translation>
    </message>
    <message>
        <source>UpdatePage URL</source>
        <translation>CODE_UPDATEPAGEURL?version=1.14.2132&amp;lang=de</translation>
    </message>
    <message>
        <source>Varnelo updatePage</source>
        <translation>Varnelo Aktualisierungen</translation>
    </message>
</context>
<context>
    <name>HDRStyleSelectWindow</name>
    <message>
        <source>Tooltip ColorSelectLabel</source>
        <translation>Klicken oder ziehen Sie im Farbfeld, um die Grundfarbe des Interface zu wählen.</translation>
    </message>
    <message>
        <source>Tooltip ColorLabel</source>
        <translation>Die im Feld gewählte Grundfarbe.</translation>
    </message>
    <message>
        <source>Tooltip helles Design</source>
        <translation>Zeigt die helle Variante des Farbfelds.</translation>
    </message>
    <message>
        <source>Tooltip rundes Design</source>
        <translation>Gibt Knöpfen, Boxen und Balken runde Ecken.</translation>
    </message>
    <message>
        <source>tooltip Übernehmen</source>
        <translation>Verwendet die gewählte Farbe und das Design für das Interface.</translation>
    </message>
    <message>
        <source>tooltip Verwerfen</source>
        <translation>Schließt das Fenster und behält den aktuellen Stil.</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>Initialisiere System</source>
        <translation>Initialisiere System</translation>
    </message>
</context>
<context>
    <name>HDRImagePreview</name>
    <message>
        <source>horizontal spiegeln VARNELO BRASKO</source>
        <translation>horizontal spiegeln</translation>
    </message>
    <message>
        <source>vertikal spiegeln VARNELO BRASKO</source>
        <translation>vertikal spiegeln</translation>
    </message>
    <message>
        <source>90 Grad nach links drehen VARNELO BRASKO</source>
        <translation>90 Grad nach links drehen</translation>
    </message>
    <message>
        <source>90 Grad nach rechts drehen VARNELO BRASKO</source>
        <translation>90 Grad nach rechts drehen</translation>
    </message>
    <message>
        <source>Abkürzung Megapixel</source>
        <translation>MP</translation>
    </message>
</context>
<context>
    <name>HDRExposureGroupBox</name>
    <message>
        <source>tooltip Belichtungsreihenbild</source>
        <translation>Klicken zeigt dieses Bild in der Vorschau, ein zweiter Klick wieder das Ergebnis.</translation>
    </message>
    <message>
        <source>tooltip Gewichtungsbild</source>
        <translation>Klicken zeigt das Gewichtungsbild dieses Bildes, ein zweiter Klick wieder das Ergebnis.</translation>
    </message>
    <message>
        <source>tooltip Synthetisch checkbox</source>
        <translation>Ein aus dem Masterbild berechnetes Bild.</translation>
    </message>
    <message>
        <source>tooltip Global weight slider</source>
        <translation>Wie stark dieses Bild in die HDR-Berechnung eingeht.</translation>
    </message>
    <message>
        <source>tooltip EV slider</source>
        <translation>Macht dieses Bild vor der HDR-Berechnung dunkler oder heller.</translation>
    </message>
</context>
<context>
    <name>HDRExposureDockWidget</name>
    <message>
        <source>HDR WeightPresets</source>
        <translation>HDR-Gewichtungen</translation>
    </message>
    <message>
        <source>tooltip HDRWeightPreset Groupbox</source>
        <translation>Wie die Gewichte der Bilder gewählt werden.</translation>
    </message>
    <message>
        <source>HDR WeightPreset custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>HDR WeightPreset equal</source>
        <translation>Gleich</translation>
    </message>
    <message>
        <source>HDR WeightPreset Luminance</source>
        <translation>Nach Helligkeit</translation>
    </message>
    <message>
        <source>HDR WeightPreset Congruence</source>
        <translation>Nach Übereinstimmung</translation>
    </message>
    <message>
        <source>HDR WeightPreset LuminanceCongruence</source>
        <translation>Nach Helligkeit und Übereinstimmung</translation>
    </message>
    <message>
        <source>tooltip Belichtungsreihenbild an/aus</source>
        <translation>Schaltet das Bild für die HDR-Berechnung an oder aus.</translation>
    </message>
    <message>
        <source>HDRExposureDockWidget varnelo</source>
        <translation>&lt;h3&gt;Belichtungsreihe&lt;/h3&gt;&lt;p&gt;Das Bild der Reihe mit Vorschau und Gewichtungsbild. Ein Klick auf ein Vorschaubild zeigt es in der Vorschau, ein zweiter Klick wieder das Ergebnis. Die Regler bestimmen, wie stark das Bild in die Berechnung eingeht und wie hell es ist.&lt;/p&gt;</translation>
    </message>
    <message numerus="yes">
        <source>Belichtungsreihe mit %n Bild(ern)</source>
        <translation>
            <numerusform>Belichtungsreihe mit %n Bild</numerusform>
            <numerusform>Belichtungsreihe mit %n Bildern</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HDRPostProcessingDockWidget</name>
    <message>
        <source>tooltip gewählte Filter groupBox</source>
        <translation>Die Operatoren der aktuellen Kette, von oben nach unten angewandt. Ein Haken schaltet eine Zeile ein, Ziehen ordnet um; die rechte Maustaste bietet mehr.</translation>
    </message>
    <message>
        <source>Tooltip LayerEffekt SpinBox</source>
        <translation>Deckkraft der Ebene des Operators über dem Bild darunter.</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Texture Select</source>
        <translation>Textur auswählen.</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Realtime Preview</source>
        <translation>Spielt den Regler in Echtzeit durch seinen ganzen Bereich.</translation>
    </message>
    <message>
        <source>tooltip Tonemapping groupBox</source>
        <translation>Die Tonemapping-Operatoren. Ein Doppelklick fügt einen der Kette hinzu.</translation>
    </message>
    <message>
        <source>tooltip Post-Processing Filter groupBox</source>
        <translation>Die Post-Processing-Operatoren. Ein Doppelklick fügt einen der Kette hinzu; die rechte Maustaste filtert die Liste nach Typ.</translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation>360-Grad-Panorama-Modus</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Behandelt das Bild als 360-Grad-Panorama: die Operatoren arbeiten über den linken und rechten Rand hinweg.</translation>
    </message>
    <message>
        <source>Tooltip Radiusanzeige ein/aus</source>
        <translation>Zeigt oder verbirgt den Radius des Reglers unter der Maus in der Vorschau.</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget varnelo VERSION_NORMAL</source>
        <translation>&lt;h3&gt;Expertenmodus&lt;/h3&gt;&lt;p&gt;Die Post-Processing-Kette aus den Operatorlisten aufbauen: ein Doppelklick fügt einen Operator hinzu, Haken schalten Zeilen ein oder aus, Ziehen ändert die Reihenfolge, und unter der Kette werden die Werte des gewählten Operators bearbeitet.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget RealtimeAnimMode</source>
        <translation>&lt;p&gt;Der Wiedergabeknopf neben einem Regler spielt ihn in Echtzeit durch seinen Bereich; Escape hält ihn an.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Titel Echtzeit-Wiedergabe</source>
        <translation>Echtzeit-Wiedergabe</translation>
    </message>
    <message>
        <source>Message Echtzeit-Wiedergabe nur im Preview Mode</source>
        <translation>Die Echtzeit-Wiedergabe arbeitet nur im Vorschaumodus. Vorschaumodus einschalten?</translation>
    </message>
    <message>
        <source>Tooltip GeometryButton Select</source>
        <translation>Geometrische Masken bearbeiten.</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonCopy Select</source>
        <translation>Alle geometrischen Masken kopieren.</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonPaste Select</source>
        <translation>Die kopierten geometrischen Masken einfügen.</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonClear Select</source>
        <translation>Alle geometrischen Masken entfernen.</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp</source>
        <translation>Der Filmtyp, dessen Aussehen über das Ergebnis gelegt wird.</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PreButton</source>
        <translation>Filmtyp vor der Kette anwenden.</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PostButton</source>
        <translation>Filmtyp nach der Kette anwenden.</translation>
    </message>
    <message>
        <source>tooltip Filmtype Intensity Slider</source>
        <translation>Wie stark der Filmtyp wirkt.</translation>
    </message>
    <message>
        <source>tooltip Filmtype Graining Slider</source>
        <translation>Stärke des Filmkorns.</translation>
    </message>
    <message>
        <source>Blendmode Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Blendmode Aufhellen</source>
        <translation>Aufhellen</translation>
    </message>
    <message>
        <source>Blendmode Abdunkeln</source>
        <translation>Abdunkeln</translation>
    </message>
    <message>
        <source>Blendmode Durchschnitt</source>
        <translation>Durchschnitt</translation>
    </message>
    <message>
        <source>Blendmode Multiplizieren</source>
        <translation>Multiplizieren</translation>
    </message>
    <message>
        <source>Blendmode Länge</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Blendmode Doppelte Stärke</source>
        <translation>Doppelte Stärke</translation>
    </message>
    <message>
        <source>Blendmode Kubisch</source>
        <translation>Kubisch</translation>
    </message>
    <message>
        <source>Blendmode Euklidisch</source>
        <translation>Euklidisch</translation>
    </message>
    <message>
        <source>Blendmode Überblenden</source>
        <translation>Überblenden</translation>
    </message>
    <message>
        <source>Blendmode Differenz</source>
        <translation>Differenz</translation>
    </message>
    <message>
        <source>Blendmode Negation</source>
        <translation>Negation</translation>
    </message>
    <message>
        <source>Blendmode Ausschluss</source>
        <translation>Ausschluss</translation>
    </message>
    <message>
        <source>Blendmode Invers Addieren</source>
        <translation>Invers Addieren</translation>
    </message>
    <message>
        <source>Blendmode Negativ Multiplizieren</source>
        <translation>Negativ Multiplizieren</translation>
    </message>
    <message>
        <source>Blendmode Weiches Licht</source>
        <translation>Weiches Licht</translation>
    </message>
    <message>
        <source>Blendmode Hartes Licht</source>
        <translation>Hartes Licht</translation>
    </message>
    <message>
        <source>Blendmode Lineares Licht</source>
        <translation>Lineares Licht</translation>
    </message>
    <message>
        <source>Blendmode Strahlendes Licht</source>
        <translation>Strahlendes Licht</translation>
    </message>
    <message>
        <source>Blendmode Lichtpunkt</source>
        <translation>Lichtpunkt</translation>
    </message>
    <message>
        <source>Blendmode Farbig abwedeln</source>
        <translation>Farbig abwedeln</translation>
    </message>
    <message>
        <source>Blendmode Farbig nachbelichten</source>
        <translation>Farbig nachbelichten</translation>
    </message>
    <message>
        <source>Blendmode Linear abwedeln</source>
        <translation>Linear abwedeln</translation>
    </message>
    <message>
        <source>Blendmode Linear nachbelichten</source>
        <translation>Linear nachbelichten</translation>
    </message>
    <message>
        <source>Blendmode Reflektieren</source>
        <translation>Reflektieren</translation>
    </message>
    <message>
        <source>Blendmode Leuchten</source>
        <translation>Leuchten</translation>
    </message>
    <message>
        <source>Blendmode Farbe expandieren</source>
        <translation>Farbe expandieren</translation>
    </message>
    <message>
        <source>Blendmode Farbe komprimieren</source>
        <translation>Farbe komprimieren</translation>
    </message>
    <message>
        <source>Blendmode Harte Mischung</source>
        <translation>Harte Mischung</translation>
    </message>
    <message>
        <source>Blendmode Quadratische Division</source>
        <translation>Quadratische Division</translation>
    </message>
    <message>
        <source>Blendmode Phoenix</source>
        <translation>Phoenix</translation>
    </message>
    <message>
        <source>Blendmode Division</source>
        <translation>Division</translation>
    </message>
</context>
<context>
    <name>_QListWidget</name>
    <message>
        <source>m_pFilterAllActivateAct</source>
        <translation>alle aktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllToggleAct</source>
        <translation>alle bis hier aktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllSingleAct</source>
        <translation>nur diesen aktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllDeactivateAct</source>
        <translation>alle deaktivieren</translation>
    </message>
</context>
<context>
    <name>HDRTonemappingListWidget</name>
</context>
<context>
    <name>HDRPostProcessListWidget</name>
    <message>
        <source>m_pFilterAllAct</source>
        <translation>alle Typen anzeigen</translation>
    </message>
    <message>
        <source>m_pFilterEnhanceAct</source>
        <translation>Kantenfilter</translation>
    </message>
    <message>
        <source>m_pFilterGeometryAct</source>
        <translation>Geometriefilter</translation>
    </message>
    <message>
        <source>m_pFilterExposureAct</source>
        <translation>Belichtungsfilter</translation>
    </message>
    <message>
        <source>m_pFilterColorizeAct</source>
        <translation>Farbfilter</translation>
    </message>
    <message>
        <source>m_pFilterSmoothAct</source>
        <translation>Glättungsfilter</translation>
    </message>
    <message>
        <source>m_pFilterArtisticAct</source>
        <translation>künstlerische Filter</translation>
    </message>
    <message>
        <source>m_pFilterPanoramaAct</source>
        <translation>360-Grad-Panorama-Filter</translation>
    </message>
    <message>
        <source>m_pFilterNoneAct</source>
        <translation>alle Typen ausblenden</translation>
    </message>
</context>
<context>
    <name>PPOperators.xml</name>
    <message>
        <source>tooltip TM Radius</source>
        <translation>Radius: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip TM Intensität</source>
        <translation>Intensität: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip TM Lichtkompression</source>
        <translation>Lichtkompression: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip TM Makrodetail</source>
        <translation>Makrodetail: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip TM Mikrodetail</source>
        <translation>Mikrodetail: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip TM Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip LayerEffekt Combo</source>
        <translation>Wie das Ergebnis des Operators über das Bild darunter gelegt wird.</translation>
    </message>
    <message>
        <source>tooltip Geometry</source>
        <translation>Geometrische Masken, die den Operator auf Teile des Bildes begrenzen.</translation>
    </message>
    <message>
        <source>tooltip EH Enhance Radius</source>
        <translation>Radius: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip EH Enhance Makrodetail</source>
        <translation>Makrodetail: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EH Enhance Mikrodetail</source>
        <translation>Mikrodetail: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EH Enhance Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip EH ColorEnhance Radius</source>
        <translation>Radius: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip EH ColorEnhance Makrodetail</source>
        <translation>Makrodetail: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EH ColorEnhance Mikrodetail</source>
        <translation>Mikrodetail: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EH ColorEnhance Farbton</source>
        <translation>Farbton: die Farbe wählen.</translation>
    </message>
    <message>
        <source>tooltip EH Sharpen Stärke</source>
        <translation>Stärke: von „gering“ bis „stark“.</translation>
    </message>
    <message>
        <source>tooltip EH Sharpen Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseMedian Schärfe</source>
        <translation>Schärfe: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseMedian Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip EH SkySmooth Radius</source>
        <translation>Radius: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip EH SkySmooth Schärfe</source>
        <translation>Schärfe: von „scharf“ bis „weich“.</translation>
    </message>
    <message>
        <source>tooltip EH SkySmooth Himmelfarbe</source>
        <translation>Himmelfarbe: die Farbe wählen.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseMinMax Schärfe</source>
        <translation>Schärfe: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseMinMax Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip EH RemoveArtifacts Korrektur</source>
        <translation>Korrektur: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EH RemoveArtifacts Streuung</source>
        <translation>Streuung: von „1“ bis „9“.</translation>
    </message>
    <message>
        <source>tooltip EH RemoveArtifacts Dither</source>
        <translation>Dither: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip GE Horizon Bogenminuten</source>
        <translation>Bogenminuten: von „links“ bis „rechts“.</translation>
    </message>
    <message>
        <source>tooltip GE Horizon Zoom</source>
        <translation>Zoom: von „1:1“ bis „2-fach“.</translation>
    </message>
    <message>
        <source>tooltip GE Horizon Zentrum</source>
        <translation>Zentrum: eine Stelle im Bild; zum Verschieben ziehen.</translation>
    </message>
    <message>
        <source>tooltip GE Rotate Winkel</source>
        <translation>Winkel: von „links“ bis „rechts“.</translation>
    </message>
    <message>
        <source>tooltip GE Rotate Twist</source>
        <translation>Twist: von „links“ bis „rechts“.</translation>
    </message>
    <message>
        <source>tooltip GE Rotate Zoom</source>
        <translation>Zoom: von „1:1“ bis „2-fach“.</translation>
    </message>
    <message>
        <source>tooltip GE Rotate Zentrum</source>
        <translation>Zentrum: eine Stelle im Bild; zum Verschieben ziehen.</translation>
    </message>
    <message>
        <source>tooltip GE Magnet Stärke</source>
        <translation>Stärke: von „anziehen“ bis „abstoßen“.</translation>
    </message>
    <message>
        <source>tooltip GE Magnet Größe</source>
        <translation>Größe: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip GE Magnet Zoom</source>
        <translation>Zoom: von „1:1“ bis „2-fach“.</translation>
    </message>
    <message>
        <source>tooltip GE Magnet Zentrum</source>
        <translation>Zentrum: eine Stelle im Bild; zum Verschieben ziehen.</translation>
    </message>
    <message>
        <source>tooltip GE LensCorrection Stärke</source>
        <translation>Stärke: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip GE LensCorrection Position</source>
        <translation>Position: eine Stelle im Bild; zum Verschieben ziehen.</translation>
    </message>
    <message>
        <source>tooltip GE Airbag Verzerrung</source>
        <translation>Verzerrung: von „keine“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip GE Airbag Zoom</source>
        <translation>Zoom: von „1:1“ bis „2-fach“.</translation>
    </message>
    <message>
        <source>tooltip GE Airbag Position</source>
        <translation>Position: eine Stelle im Bild; zum Verschieben ziehen.</translation>
    </message>
    <message>
        <source>tooltip GE GlasStruct Struktur</source>
        <translation>Struktur: von „grob“ bis „fein“.</translation>
    </message>
    <message>
        <source>tooltip GE GlasStruct Brechung</source>
        <translation>Brechung: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip GE GlasStruct Lichtquelle</source>
        <translation>Lichtquelle: eine Stelle im Bild; zum Verschieben ziehen.</translation>
    </message>
    <message>
        <source>tooltip GE Twirl Größe</source>
        <translation>Größe: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip GE Twirl Twist</source>
        <translation>Twist: von „links“ bis „rechts“.</translation>
    </message>
    <message>
        <source>tooltip GE Twirl Zoom</source>
        <translation>Zoom: von „1:1“ bis „2-fach“.</translation>
    </message>
    <message>
        <source>tooltip GE Twirl Zentrum</source>
        <translation>Zentrum: eine Stelle im Bild; zum Verschieben ziehen.</translation>
    </message>
    <message>
        <source>tooltip EX BasicTools Helligkeit</source>
        <translation>Helligkeit: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX BasicTools Kontrast</source>
        <translation>Kontrast: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX BasicTools Gamma Korrektur</source>
        <translation>Gamma Korrektur: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX BasicTools Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip EX LightShadow Lichter abschneiden</source>
        <translation>Lichter abschneiden: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX LightShadow Schatten abschneiden</source>
        <translation>Schatten abschneiden: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX LightShadow Lichter anpassen</source>
        <translation>Lichter anpassen: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX LightShadow Schatten anpassen</source>
        <translation>Schatten anpassen: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX manualbwpoint Schwarzpunkt</source>
        <translation>Schwarzpunkt: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX manualbwpoint Weißpunkt</source>
        <translation>Weißpunkt: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX percentbwpoint Schatten</source>
        <translation>Schatten: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX percentbwpoint Mitteltöne</source>
        <translation>Mitteltöne: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX percentbwpoint Lichter</source>
        <translation>Lichter: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX Vignette Intensität</source>
        <translation>Intensität: von „dunkel“ bis „hell“.</translation>
    </message>
    <message>
        <source>tooltip EX Vignette Schärfe</source>
        <translation>Schärfe: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX Vignette Seitenverhältnis</source>
        <translation>Seitenverhältnis: von „Kreis“ bis „Motiv“.</translation>
    </message>
    <message>
        <source>tooltip EX Vignette Position</source>
        <translation>Position: eine Stelle im Bild; zum Verschieben ziehen.</translation>
    </message>
    <message>
        <source>tooltip EX Vignette Farbton</source>
        <translation>Farbton: die Farbe wählen.</translation>
    </message>
    <message>
        <source>tooltip EX GradationLagrange Gradationskurve</source>
        <translation>Gradationskurve: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip EX Greyscale Rotanteil</source>
        <translation>Rotanteil: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX Greyscale Gelbanteil</source>
        <translation>Gelbanteil: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX Greyscale Grünanteil</source>
        <translation>Grünanteil: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX Greyscale Cyananteil</source>
        <translation>Cyananteil: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX Greyscale Blauanteil</source>
        <translation>Blauanteil: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX Greyscale Violettanteil</source>
        <translation>Violettanteil: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX AddGrain Körnung</source>
        <translation>Körnung: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX AddGrain Glättung</source>
        <translation>Glättung: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX AddGrain Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip EX BleachBypass Stärke</source>
        <translation>Stärke: von „aus“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX BleachBypass Entfärbung</source>
        <translation>Entfärbung: von „farbig“ bis „farblos“.</translation>
    </message>
    <message>
        <source>tooltip EX BleachBypass Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip EX VeilingGlare Radius</source>
        <translation>Radius: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip EX VeilingGlare Stärke</source>
        <translation>Stärke: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX VeilingGlare Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip EX LocalContrast Radius</source>
        <translation>Radius: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip EX LocalContrast Stärke</source>
        <translation>Stärke: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX LocalContrast Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip EX StructureCloth Typ</source>
        <translation>Typ: von „idx1“ bis „idx7“.</translation>
    </message>
    <message>
        <source>tooltip EX StructureCloth Feinheit</source>
        <translation>Feinheit: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX StructureCloth Prägung</source>
        <translation>Prägung: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX StructureCloth Unschärfe</source>
        <translation>Unschärfe: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX StructureCrack Typ</source>
        <translation>Typ: von „idx1“ bis „idx7“.</translation>
    </message>
    <message>
        <source>tooltip EX StructureCrack Feinheit</source>
        <translation>Feinheit: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX StructureCrack Prägung</source>
        <translation>Prägung: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX StructureCrack Unschärfe</source>
        <translation>Unschärfe: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX StructurePaper Typ</source>
        <translation>Typ: von „idx1“ bis „idx7“.</translation>
    </message>
    <message>
        <source>tooltip EX StructurePaper Feinheit</source>
        <translation>Feinheit: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX StructurePaper Prägung</source>
        <translation>Prägung: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX StructurePaper Farbton</source>
        <translation>Farbton: die Farbe wählen.</translation>
    </message>
    <message>
        <source>tooltip EX StructureMetal Typ</source>
        <translation>Typ: von „idx1“ bis „idx7“.</translation>
    </message>
    <message>
        <source>tooltip EX StructureMetal Feinheit</source>
        <translation>Feinheit: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX StructureMetal Prägung</source>
        <translation>Prägung: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX StructureMetal Unschärfe</source>
        <translation>Unschärfe: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX StructureMetal Lichtquelle</source>
        <translation>Lichtquelle: eine Stelle im Bild; zum Verschieben ziehen.</translation>
    </message>
    <message>
        <source>tooltip EX StructurePuzzle Typ</source>
        <translation>Typ: von „idx1“ bis „idx7“.</translation>
    </message>
    <message>
        <source>tooltip EX StructurePuzzle Feinheit</source>
        <translation>Feinheit: von „1:1“ bis „fein“.</translation>
    </message>
    <message>
        <source>tooltip EX StructurePuzzle Prägung</source>
        <translation>Prägung: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX StructurePuzzle Lichtquelle</source>
        <translation>Lichtquelle: eine Stelle im Bild; zum Verschieben ziehen.</translation>
    </message>
    <message>
        <source>tooltip EX CenterLight Mitte</source>
        <translation>Mitte: von „dunkel“ bis „hell“.</translation>
    </message>
    <message>
        <source>tooltip EX CenterLight Ränder</source>
        <translation>Ränder: von „dunkel“ bis „hell“.</translation>
    </message>
    <message>
        <source>tooltip EX CenterLight Aspekt</source>
        <translation>Aspekt: von „Kreis“ bis „Motiv“.</translation>
    </message>
    <message>
        <source>tooltip EX CenterLight Position</source>
        <translation>Position: eine Stelle im Bild; zum Verschieben ziehen.</translation>
    </message>
    <message>
        <source>tooltip EX SoftContrast Glättung</source>
        <translation>Glättung: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip EX SoftContrast Stärke</source>
        <translation>Stärke: von „hell“ bis „dunkel“.</translation>
    </message>
    <message>
        <source>tooltip EX SoftContrast Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip CO LocalWhitebalance Radius</source>
        <translation>Radius: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip CO LocalWhitebalance Stärke</source>
        <translation>Stärke: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip CO ChromaticAberration Radius</source>
        <translation>Radius: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip CO ChromaticAberration Schärfe</source>
        <translation>Schärfe: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip CO ColorIntensity Stärke</source>
        <translation>Stärke: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip CO ColorIntensity Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip CO ColorMix Stärke</source>
        <translation>Stärke: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip CO ColorMix Farbton</source>
        <translation>Farbton: die Farbe wählen.</translation>
    </message>
    <message>
        <source>tooltip CO ColorTemperature Temperatur</source>
        <translation>Temperatur: von „warm“ bis „kalt“.</translation>
    </message>
    <message>
        <source>tooltip CO ColorTemperature Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip CO ColorTint Bleichung</source>
        <translation>Bleichung: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip CO ColorTint Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip CO HSL Farbton</source>
        <translation>Farbton: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip CO HSL Sättigung</source>
        <translation>Sättigung: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip CO HSL Belichtung</source>
        <translation>Belichtung: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip CO HSL Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip CO ColorLightShadow Lichter färben</source>
        <translation>Lichter färben: von „farblos“ bis „farbig“.</translation>
    </message>
    <message>
        <source>tooltip CO ColorLightShadow Schatten färben</source>
        <translation>Schatten färben: von „farblos“ bis „farbig“.</translation>
    </message>
    <message>
        <source>tooltip CO Whitebalance Farbe</source>
        <translation>Farbe: die Farbe wählen.</translation>
    </message>
    <message>
        <source>tooltip CO ColorBalance Cyan-Rot</source>
        <translation>Cyan-Rot: von „Cyan“ bis „Rot“.</translation>
    </message>
    <message>
        <source>tooltip CO ColorBalance Magenta-Grün</source>
        <translation>Magenta-Grün: von „Magenta“ bis „Grün“.</translation>
    </message>
    <message>
        <source>tooltip CO ColorBalance Gelb-Blau</source>
        <translation>Gelb-Blau: von „Gelb“ bis „Blau“.</translation>
    </message>
    <message>
        <source>tooltip CO Sepia Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip CO Sepia Farbton</source>
        <translation>Farbton: die Farbe wählen.</translation>
    </message>
    <message>
        <source>tooltip CO C64 Raster</source>
        <translation>Raster: von „fein“ bis „grob“.</translation>
    </message>
    <message>
        <source>tooltip CO TiltColor Breite</source>
        <translation>Breite: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip CO TiltColor Intensität</source>
        <translation>Intensität: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip CO TiltColor Position</source>
        <translation>Position: eine Linie im Bild; ihre Endpunkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip CO TiltColor Farbton</source>
        <translation>Farbton: die Farbe wählen.</translation>
    </message>
    <message>
        <source>tooltip CO ColorContrast Radius</source>
        <translation>Radius: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip CO ColorContrast Stärke</source>
        <translation>Stärke: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip CO ColorContrast Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip SM ImageBloom Radius</source>
        <translation>Radius: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip SM ImageBloom Stärke</source>
        <translation>Stärke: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip SM ImageBloom Temperatur</source>
        <translation>Temperatur: von „warm“ bis „kalt“.</translation>
    </message>
    <message>
        <source>tooltip SM ImageBloom Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip SM ImageSmooth Radius</source>
        <translation>Radius: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip SM ImageSmooth Schärfe</source>
        <translation>Schärfe: von „scharf“ bis „weich“.</translation>
    </message>
    <message>
        <source>tooltip SM ImageSmooth Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip SM ColorSmooth Radius</source>
        <translation>Radius: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip SM ColorSmooth Schärfe</source>
        <translation>Schärfe: von „scharf“ bis „weich“.</translation>
    </message>
    <message>
        <source>tooltip SM ColorSmooth Farbton</source>
        <translation>Farbton: die Farbe wählen.</translation>
    </message>
    <message>
        <source>tooltip AR WaxPaint Radius</source>
        <translation>Radius: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip AR WaxPaint Schärfe</source>
        <translation>Schärfe: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip AR WaxPaint Position</source>
        <translation>Position: eine Stelle im Bild; zum Verschieben ziehen.</translation>
    </message>
    <message>
        <source>tooltip AR ColorSolarize Stärke</source>
        <translation>Stärke: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip AR ComicPaint Radius</source>
        <translation>Radius: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip AR ComicPaint Linienstärke</source>
        <translation>Linienstärke: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip AR ComicPaint Solarisierung</source>
        <translation>Solarisierung: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip AR ComicPaint Abstufungen</source>
        <translation>Abstufungen: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip AR ComicPaint Farbe</source>
        <translation>Farbe: die Farbe wählen.</translation>
    </message>
    <message>
        <source>tooltip AR TiltShift Radius</source>
        <translation>Radius: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip AR TiltShift Breite</source>
        <translation>Breite: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip AR TiltShift Farbe</source>
        <translation>Farbe: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip AR TiltShift Schärfegrenze</source>
        <translation>Schärfegrenze: eine Linie im Bild; ihre Endpunkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip AR Posterize Abstufungen</source>
        <translation>Abstufungen: von „wenig“ bis „viel“.</translation>
    </message>
    <message>
        <source>tooltip AR Border Rundung</source>
        <translation>Rundung: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip AR Border Breite</source>
        <translation>Breite: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip AR Border Randfarbe</source>
        <translation>Randfarbe: die Farbe wählen.</translation>
    </message>
    <message>
        <source>tooltip AR Cubify Größe</source>
        <translation>Größe: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip AR Cubify Transparenz</source>
        <translation>Transparenz: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip AR Cubify Rand</source>
        <translation>Rand: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip AR Cubify Maskierung</source>
        <translation>Maskierung: eine Kurve; ihre Punkte ziehen.</translation>
    </message>
    <message>
        <source>tooltip AR Bubble Raster</source>
        <translation>Raster: von „fein“ bis „grob“.</translation>
    </message>
    <message>
        <source>tooltip AR Bubble Struktur</source>
        <translation>Struktur: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip AR Bubble Lichtquelle</source>
        <translation>Lichtquelle: eine Stelle im Bild; zum Verschieben ziehen.</translation>
    </message>
    <message>
        <source>tooltip AR Painting Pinsel</source>
        <translation>Pinsel: von „klein“ bis „groß“.</translation>
    </message>
    <message>
        <source>tooltip AR Painting Schärfe</source>
        <translation>Schärfe: von „fein“ bis „grob“.</translation>
    </message>
    <message>
        <source>tooltip AR Popart Anzahl</source>
        <translation>Anzahl: von „1“ bis „10“.</translation>
    </message>
    <message>
        <source>tooltip AR Popart Farbton</source>
        <translation>Farbton: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip AR Popart Sättigung</source>
        <translation>Sättigung: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip AR Popart Farbabstand</source>
        <translation>Farbabstand: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip AR Popart Abstufungen</source>
        <translation>Abstufungen: von „gering“ bis „hoch“.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMfattal</source>
        <translation>Komprimiert den Dynamikumfang über abgeschwächte große Gradienten und erhält feine Details.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanlog</source>
        <translation>Bildet die Helligkeit um ihren logarithmischen lokalen Mittelwert ab; natürlich wirkende Ergebnisse.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanexp</source>
        <translation>Wie der Mittelwert-Operator, mit exponentieller Kurve für stärkeren lokalen Kontrast.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMsigmoid</source>
        <translation>Komprimiert Lichter und Schatten entlang einer S-förmigen Kurve.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeandiff</source>
        <translation>Verstärkt die Abweichung vom lokalen Mittelwert für eine dramatische, gemalte Wirkung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanlin</source>
        <translation>Teilt die Helligkeit durch ihren lokalen Mittelwert; flache, sehr detailreiche Bilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMgradlum</source>
        <translation>Arbeitet auf den Luminanz-Gradienten; Farben behalten ihre Sättigung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMconstgradlum</source>
        <translation>Gradienten-Tonemapping mit gleichmäßiger Kompression über das ganze Bild.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMlummeangrad</source>
        <translation>Verbindet lokalen Mittelwert und Gradienten für ausgewogene Details.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelEnhance</source>
        <translation>Verstärkt Kanten und feine Strukturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorEnhance</source>
        <translation>Verstärkt Kanten zwischen Farben.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSharpen</source>
        <translation>Schärft das Bild mit einer Unschärfemaske.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseMedian</source>
        <translation>Entfernt Rauschen mit einem Medianfilter; Kanten bleiben erhalten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSkySmooth</source>
        <translation>Glättet gleichmäßige Flächen wie den Himmel und lässt Strukturen unberührt.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseMinMax</source>
        <translation>Entfernt einzelne helle oder dunkle Pixel.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRemoveArtifacts</source>
        <translation>Reduziert Block- und Ringartefakte komprimierter Bilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHorizon</source>
        <translation>Dreht das Bild, sodass die gezogene Linie waagerecht wird.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRotate</source>
        <translation>Dreht das Bild um den gewählten Winkel.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMagnet</source>
        <translation>Zieht das Bild zu einem Punkt hin oder drückt es weg.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensCorrection</source>
        <translation>Korrigiert tonnen- und kissenförmige Verzeichnung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirbag</source>
        <translation>Bläht das Bild um einen Punkt auf.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGlasStruct</source>
        <translation>Zeigt das Bild hinter strukturiertem Glas.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTwirl</source>
        <translation>Verdreht das Bild um einen Punkt.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelautomaticbwpoint</source>
        <translation>Spreizt die Tonwerte zwischen dem dunkelsten und dem hellsten Pixel.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBasicTools</source>
        <translation>Stellt Helligkeit, Kontrast und Gamma ein.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightShadow</source>
        <translation>Hellt Schatten auf und dunkelt Lichter getrennt ab.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelmanualbwpoint</source>
        <translation>Setzt Schwarz- und Weißpunkt von Hand.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelpercentbwpoint</source>
        <translation>Setzt Schwarz- und Weißpunkt über den Anteil der Pixel, die beschnitten werden dürfen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVignette</source>
        <translation>Dunkelt die Bildecken ab oder hellt sie auf.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradationLagrange</source>
        <translation>Verändert die Tonwerte entlang einer Kurve.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGreyscale</source>
        <translation>Wandelt das Bild mit einem Farbfilter in Graustufen um.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddGrain</source>
        <translation>Fügt Filmkorn hinzu.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBleachBypass</source>
        <translation>Silbriger Look mit geringer Sättigung und hohem Kontrast.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVeilingGlare</source>
        <translation>Fügt einen weichen Schleier heller Flächen hinzu.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContrast</source>
        <translation>Erhöht den Kontrast mittelgroßer Strukturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCloth</source>
        <translation>Legt eine Stofftextur über das Bild.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCrack</source>
        <translation>Legt eine Risstextur über das Bild.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePaper</source>
        <translation>Legt eine Papiertextur über das Bild.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureMetal</source>
        <translation>Legt eine Metalltextur über das Bild.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePuzzle</source>
        <translation>Legt eine Puzzletextur über das Bild.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCenterLight</source>
        <translation>Hellt das Bild um einen Punkt auf.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContrast</source>
        <translation>Erhöht den Kontrast sanft ohne Beschneiden.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalWhitebalance</source>
        <translation>Gleicht Farbstiche bereichsweise aus.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChromaticAberration</source>
        <translation>Entfernt Farbsäume an Kanten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorIntensity</source>
        <translation>Verstärkt schwache Farben mehr als kräftige.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorMix</source>
        <translation>Mischt eine gewählte Farbe ins Bild.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorTemperature</source>
        <translation>Macht das Bild wärmer oder kühler.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorTint</source>
        <translation>Tönt das Bild mit einer einzigen Farbe.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHSL</source>
        <translation>Stellt Farbton, Sättigung und Belichtung ein.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorLightShadow</source>
        <translation>Färbt Lichter und Schatten mit eigenen Farben.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNegative</source>
        <translation>Kehrt das Bild um.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWhitebalance</source>
        <translation>Setzt den Weißabgleich über eine gewählte Farbe.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorBalance</source>
        <translation>Verschiebt die Farben von Schatten, Mitteltönen und Lichtern.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSepia</source>
        <translation>Gibt dem Bild einen braunen, alten Ton.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelC64</source>
        <translation>Reduziert das Bild auf die Palette eines Heimcomputers.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltColor</source>
        <translation>Legt einen Farbverlauf entlang einer Linie.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorContrast</source>
        <translation>Erhöht den Kontrast zwischen Farben.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageBloom</source>
        <translation>Lässt helle Flächen leuchten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageSmooth</source>
        <translation>Glättet Flächen und hält Kanten scharf.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSmooth</source>
        <translation>Glättet die Farben und erhält die Helligkeit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaxPaint</source>
        <translation>Gibt dem Bild das Aussehen von Wachs.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSolarize</source>
        <translation>Kehrt die Tonwerte oberhalb einer Schwelle um.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelComicPaint</source>
        <translation>Flächige Farben mit dunklen Umrissen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltShift</source>
        <translation>Zeichnet ober- und unterhalb eines scharfen Bandes weich: Miniaturwirkung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPosterize</source>
        <translation>Verringert die Anzahl der Tonwerte.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBorder</source>
        <translation>Zeichnet einen Rahmen um das Bild.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCubify</source>
        <translation>Zerlegt das Bild in Würfel.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBubble</source>
        <translation>Zeigt das Bild durch Blasen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPainting</source>
        <translation>Zeichnet das Bild mit Pinselstrichen nach.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPopart</source>
        <translation>Wiederholt das Bild in kräftigen Farben.</translation>
    </message>
</context>
<context>
    <name>HDRPositionPicker</name>
    <message>
        <source>eSplGradation custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>eSplGradation linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>eSplGradation over exposed</source>
        <translation>Überbelichtet</translation>
    </message>
    <message>
        <source>eSplGradation under exposed</source>
        <translation>Unterbelichtet</translation>
    </message>
    <message>
        <source>eSplGradation compress</source>
        <translation>Komprimieren</translation>
    </message>
    <message>
        <source>eSplGradation expand</source>
        <translation>Spreizen</translation>
    </message>
    <message>
        <source>eSplGradation compress intense</source>
        <translation>Stark komprimieren</translation>
    </message>
    <message>
        <source>eSplGradation overexpand</source>
        <translation>Überspreizen</translation>
    </message>
    <message>
        <source>eSplGradation bright light</source>
        <translation>Helles Licht</translation>
    </message>
    <message>
        <source>eSplGradation deep shadow</source>
        <translation>Tiefe Schatten</translation>
    </message>
    <message>
        <source>eSplGradation Artwork</source>
        <translation>Kunstwerk</translation>
    </message>
    <message>
        <source>eSplEffect custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>eSplEffect flat</source>
        <translation>Flach</translation>
    </message>
    <message>
        <source>eSplEffect lights</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <source>eSplEffect midtones</source>
        <translation>Mitteltöne</translation>
    </message>
    <message>
        <source>eSplEffect shadows</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>eSplEffect extremes</source>
        <translation>Extreme</translation>
    </message>
    <message>
        <source>eSplEffect constant low</source>
        <translation>Konstant niedrig</translation>
    </message>
    <message>
        <source>eSplEffect cut extremes</source>
        <translation>Extreme kappen</translation>
    </message>
    <message>
        <source>eSplEffect protect light</source>
        <translation>Lichter schützen</translation>
    </message>
    <message>
        <source>eSplEffect protect shadow</source>
        <translation>Schatten schützen</translation>
    </message>
    <message>
        <source>eSplEffect protect light&amp;shadow</source>
        <translation>Lichter und Schatten schützen</translation>
    </message>
    <message>
        <source>Pipette</source>
        <translation>Pipette</translation>
    </message>
</context>
<context>
    <name>CTextureSelector</name>
    <message>
        <source>Texture Selector</source>
        <translation>Texturauswahl</translation>
    </message>
</context>
<context>
    <name>PPPresetCategory</name>
    <message>
        <source>user</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>natural</source>
        <translation>Natürlich</translation>
    </message>
    <message>
        <source>surreal</source>
        <translation>Surreal</translation>
    </message>
    <message>
        <source>landscape</source>
        <translation>Landschaft</translation>
    </message>
    <message>
        <source>architecture</source>
        <translation>Architektur</translation>
    </message>
    <message>
        <source>portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>artistic</source>
        <translation>Künstlerisch</translation>
    </message>
</context>
<context>
    <name>HDRPresetsDockWidget</name>
    <message>
        <source>HDRPresetsDockWidget varnelo</source>
        <translation>&lt;p&gt;Die Voreinstellungen zeigen Ihr Bild mit jeder Voreinstellung. Ein Klick auf ein Vorschaubild wendet sie an; die Filterknöpfe zeigen eine Kategorie.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget PresetImportExport</source>
        <translation>&lt;p&gt;Import übernimmt Preset-Dateien als Benutzer-Voreinstellungen; Export schreibt die gewählte Voreinstellung in eine Datei.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Preset Import Messagetitle</source>
        <translation>Preset-Import</translation>
    </message>
    <message>
        <source>Tooltip Preset Import</source>
        <translation>Importiert Preset-Dateien als neue Benutzer-Voreinstellungen.</translation>
    </message>
    <message>
        <source>Tooltip Preset Export</source>
        <translation>Schreibt die gewählte Voreinstellung in eine Datei.</translation>
    </message>
    <message>
        <source>Tooltip Presets kombinieren</source>
        <translation>Macht aus zwei Voreinstellungen eine neue, eine nach der anderen.</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox</source>
        <translation>Ein Klick wendet die Voreinstellung auf das Bild an.</translation>
    </message>
</context>
<context>
    <name>HDRPresetCombineWindow</name>
    <message>
        <source>PostProcessing Preset A</source>
        <translation>Voreinstellung A</translation>
    </message>
    <message>
        <source>PostProcessing Preset B</source>
        <translation>Voreinstellung B</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox A</source>
        <translation>Vorschau der Voreinstellung A</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox B</source>
        <translation>Vorschau der Voreinstellung B</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox Result</source>
        <translation>Vorschau der Kombination</translation>
    </message>
    <message>
        <source>HDRPresetCombineWindow Addition</source>
        <translation>&lt;p&gt;Die neue Voreinstellung führt die Operatoren der Voreinstellung A und danach die der Voreinstellung B aus.&lt;/p&gt;</translation>
    </message>
</context>
</TS>
