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
&lt;table width=&quot;100%&quot; cellspacing=&quot;0&quot; cellpadding=&quot;10&quot;&gt;&lt;tr&gt;
&lt;td valign=&quot;top&quot; width=&quot;490&quot;&gt;&lt;img src=&quot;images\startup.png&quot; width=&quot;480&quot; height=&quot;270&quot;&gt;&lt;/td&gt;
&lt;td valign=&quot;top&quot;&gt;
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
&lt;p&gt;Neuigkeiten und Hilfe: &lt;a href=&quot;CODE_HOMEPAGEURL&quot;&gt;CODE_HOMEPAGEURL&lt;/a&gt;&lt;/p&gt;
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
