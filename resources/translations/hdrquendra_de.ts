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
    <message>
        <source>Alle Dateien</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Belichtungsreihe</source>
        <translation>Belichtungsreihe</translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation>Benchmark</translation>
    </message>
    <message>
        <source>Berechne Post Processing</source>
        <translation>Berechne Post Processing</translation>
    </message>
    <message>
        <source>Bilddaten-Browser...</source>
        <translation>Bilddaten-Browser...</translation>
    </message>
    <message>
        <source>Bildfunktionen</source>
        <translation>Bildfunktionen</translation>
    </message>
    <message>
        <source>Bildsequenz Player</source>
        <translation>Bildsequenz Player</translation>
    </message>
    <message>
        <source>Bildsequenz laden</source>
        <translation>Bildsequenz laden</translation>
    </message>
    <message>
        <source>Bitte nur eine Datei einladen.</source>
        <translation>Bitte nur eine Datei einladen.</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <source>Ergebnisbild drucken...</source>
        <translation>Ergebnisbild drucken...</translation>
    </message>
    <message>
        <source>Ergebnisbild extern öffnen</source>
        <translation>Ergebnisbild extern öffnen</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern...</source>
        <translation>Ergebnisbild speichern...</translation>
    </message>
    <message>
        <source>Exif</source>
        <translation>Exif</translation>
    </message>
    <message>
        <source>Exif-Informationen</source>
        <translation>Exif-Informationen</translation>
    </message>
    <message>
        <source>Expertenmodus</source>
        <translation>Expertenmodus</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Fenster zurücksetzen</source>
        <translation>Fenster zurücksetzen</translation>
    </message>
    <message>
        <source>HDR Algorithmen</source>
        <translation>HDR Algorithmen</translation>
    </message>
    <message>
        <source>HDR-Histogramm</source>
        <translation>HDR-Histogramm</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Histogramm</source>
        <translation>Histogramm</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>Informationsfenster</source>
        <translation>Informationsfenster</translation>
    </message>
    <message>
        <source>Interface ein/ausblenden</source>
        <translation>Interface ein/ausblenden</translation>
    </message>
    <message>
        <source>MyImage</source>
        <translation>MyImage</translation>
    </message>
    <message>
        <source>MyProject</source>
        <translation>MyProject</translation>
    </message>
    <message>
        <source>Panorama Viewer</source>
        <translation>Panorama Viewer</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen für SendTo?</source>
        <translation>Preview-Modus! Neu berechnen für SendTo?</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen?</source>
        <translation>Preview-Modus! Neu berechnen?</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Projekt laden</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Projekt speichern unter...</source>
        <translation>Projekt speichern unter...</translation>
    </message>
    <message>
        <source>Projekt öffnen...</source>
        <translation>Projekt öffnen...</translation>
    </message>
    <message>
        <source>Projektdateien sind nicht kompatibel.</source>
        <translation>Projektdateien sind nicht kompatibel.</translation>
    </message>
    <message>
        <source>Projekte...</source>
        <translation>Projekte...</translation>
    </message>
    <message>
        <source>RAW-Entwicklung varnelo...</source>
        <translation>RAW-Entwicklung varnelo...</translation>
    </message>
    <message>
        <source>Rahmenfarbe: Ambient</source>
        <translation>Rahmenfarbe: Ambient</translation>
    </message>
    <message>
        <source>Rahmenfarbe: Graukarte</source>
        <translation>Rahmenfarbe: Graukarte</translation>
    </message>
    <message>
        <source>Speichern wird vorbereitet.</source>
        <translation>Speichern wird vorbereitet.</translation>
    </message>
    <message>
        <source>Stapelverarbeitung...</source>
        <translation>Stapelverarbeitung...</translation>
    </message>
    <message>
        <source>Startseite</source>
        <translation>Startseite</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>Timeline Window</source>
        <translation>Timeline Window</translation>
    </message>
    <message>
        <source>Tonemapping/Post-Processing</source>
        <translation>Tonemapping/Post-Processing</translation>
    </message>
    <message>
        <source>Zu wenig freier Speicherplatz. Nicht geladene Undopunkte des Projekts: %1</source>
        <translation>Zu wenig freier Speicherplatz. Nicht geladene Undopunkte des Projekts: %1</translation>
    </message>
    <message>
        <source>Die Zeitleiste lädt höchstens %1 Undopunkte eines Projekts. Nicht geladene ältere Undopunkte: %2</source>
        <translation>Die Zeitleiste lädt höchstens %1 Undopunkte eines Projekts. Nicht geladene ältere Undopunkte: %2</translation>
    </message>
    <message>
        <source>Undo recovery</source>
        <translation>Undo-Wiederherstellung</translation>
    </message>
    <message>
        <source>Undopunkt holen</source>
        <translation>Undopunkt holen</translation>
    </message>
    <message>
        <source>Undopunkt setzen</source>
        <translation>Undopunkt setzen</translation>
    </message>
    <message>
        <source>Varnelo Homepage</source>
        <translation>Varnelo Homepage</translation>
    </message>
    <message>
        <source>Varnelo Projektdatei</source>
        <translation>Varnelo Projektdatei</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Voreinstellungen</translation>
    </message>
    <message>
        <source>Werkzeugleiste</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Wählen Sie eine Anwendung der &apos;Quendra&apos;-Produktfamilie für die Übertragung.</source>
        <translation>Wählen Sie eine Anwendung der &apos;Quendra&apos;-Produktfamilie für die Übertragung.</translation>
    </message>
    <message>
        <source>varnelo Einzelbild laden</source>
        <translation>varnelo Einzelbild laden</translation>
    </message>
    <message>
        <source>varnelo Einzelbild laden...</source>
        <translation>varnelo Einzelbild laden...</translation>
    </message>
    <message>
        <source>Über Varnelo...</source>
        <translation>Über Varnelo...</translation>
    </message>
    <message>
        <source>Überträgt das aktuelle Bild an die ausgewählte Anwendung der &apos;Quendra&apos;-Produktfamilie.</source>
        <translation>Überträgt das aktuelle Bild an die ausgewählte Anwendung der &apos;Quendra&apos;-Produktfamilie.</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern</source>
        <translation>Ergebnisbild speichern</translation>
    </message>
    <message>
        <source>Die Projektdatei hätte %1 Bytes, eine Projektdatei darf höchstens %2 Bytes (%3) haben.</source>
        <translation>Die Projektdatei hätte %1 Bytes, eine Projektdatei darf höchstens %2 Bytes (%3) haben.</translation>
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
    <message>
        <source>Interface Stil anpassen</source>
        <translation>Interface Stil anpassen</translation>
    </message>
    <message>
        <source>Stil anpassen</source>
        <translation>Stil anpassen</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>helles Design</source>
        <translation>helles Design</translation>
    </message>
    <message>
        <source>rundes Design</source>
        <translation>rundes Design</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Übernehmen</translation>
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
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Echtzeitberechnung an/aus</source>
        <translation>Echtzeitberechnung an/aus</translation>
    </message>
    <message>
        <source>Grenzpixel anzeigen</source>
        <translation>Grenzpixel anzeigen</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Vorschaumodus an/aus</source>
        <translation>Vorschaumodus an/aus</translation>
    </message>
    <message>
        <source>Zoomfaktor</source>
        <translation>Zoomfaktor</translation>
    </message>
    <message>
        <source>Zusatzfunktionen ein-/ausblenden</source>
        <translation>Zusatzfunktionen ein-/ausblenden</translation>
    </message>
    <message>
        <source>größer</source>
        <translation>größer</translation>
    </message>
    <message>
        <source>kleiner</source>
        <translation>kleiner</translation>
    </message>
    <message>
        <source>neu berechnen</source>
        <translation>neu berechnen</translation>
    </message>
    <message>
        <source>passende Größe</source>
        <translation>passende Größe</translation>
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
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Belichtungswert</source>
        <translation>Belichtungswert</translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation>Bild entfernen</translation>
    </message>
    <message>
        <source>Globales Gewicht</source>
        <translation>Globales Gewicht</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>Synthetisch</source>
        <translation>Synthetisch</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dunkel</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>hell</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>schwach</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>stark</translation>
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
    <message>
        <source>Belichtungsreihe</source>
        <translation>Belichtungsreihe</translation>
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
    <message>
        <source>Alle Geometrien löschen</source>
        <translation>Alle Geometrien löschen</translation>
    </message>
    <message>
        <source>Alle Operatoren entfernen</source>
        <translation>Alle Operatoren entfernen</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Expertenmodus</source>
        <translation>Expertenmodus</translation>
    </message>
    <message>
        <source>Filmtyp</source>
        <translation>Filmtyp</translation>
    </message>
    <message>
        <source>Geometrien einfügen</source>
        <translation>Geometrien einfügen</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensität</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Körnung</translation>
    </message>
    <message>
        <source>Layer Effekt: </source>
        <translation>Layer Effekt: </translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Operator entfernen</source>
        <translation>Operator entfernen</translation>
    </message>
    <message>
        <source>Post-Processing Filter</source>
        <translation>Post-Processing Filter</translation>
    </message>
    <message>
        <source>Soll der Operator &quot;%1&quot; aus der Liste entfernt werden?</source>
        <translation>Soll der Operator &quot;%1&quot; aus der Liste entfernt werden?</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</source>
        <translation>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien für diesen Effekt entfernt werden?</source>
        <translation>Sollen alle Geometrien für diesen Effekt entfernt werden?</translation>
    </message>
    <message>
        <source>Sollen alle Operatoren aus der Liste entfernt werden?</source>
        <translation>Sollen alle Operatoren aus der Liste entfernt werden?</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Tonemapping</translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation>aktiv</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>gering</translation>
    </message>
    <message>
        <source>gewählte Filter</source>
        <translation>gewählte Filter</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>keine Parameter verfügbar</source>
        <translation>keine Parameter verfügbar</translation>
    </message>
    <message>
        <source>nicht verfügbar</source>
        <translation>nicht verfügbar</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>schwach</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>stark</translation>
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
    <message>
        <source>aktivieren</source>
        <translation>aktivieren</translation>
    </message>
    <message>
        <source>alle entfernen</source>
        <translation>alle entfernen</translation>
    </message>
    <message>
        <source>deaktivieren</source>
        <translation>deaktivieren</translation>
    </message>
    <message>
        <source>entfernen</source>
        <translation>entfernen</translation>
    </message>
    <message>
        <source>kopieren</source>
        <translation>kopieren</translation>
    </message>
    <message>
        <source>zum Listenanfang</source>
        <translation>zum Listenanfang</translation>
    </message>
    <message>
        <source>zum Listenende</source>
        <translation>zum Listenende</translation>
    </message>
    <message>
        <source>zurücksetzen</source>
        <translation>zurücksetzen</translation>
    </message>
</context>
<context>
    <name>HDRTonemappingListWidget</name>
    <message>
        <source>hinzufügen</source>
        <translation>hinzufügen</translation>
    </message>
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
    <message>
        <source>Local Contrast</source>
        <translation>Lokaler Kontrast</translation>
    </message>
    <message>
        <source>Local Contour</source>
        <translation>Lokale Kontur</translation>
    </message>
    <message>
        <source>Veiling Glare</source>
        <translation>Streulicht</translation>
    </message>
    <message>
        <source>Color Contrast</source>
        <translation>Farbkontrast</translation>
    </message>
    <message>
        <source>Solarize</source>
        <translation>Solarisation</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Tontrennung</translation>
    </message>
    <message>
        <source>Wave Distort</source>
        <translation>Wellenverzerrung</translation>
    </message>
    <message>
        <source>Psychedelic</source>
        <translation>Psychedelisch</translation>
    </message>
    <message>
        <source>Superquadric</source>
        <translation>Superquadrik</translation>
    </message>
    <message>
        <source>3D-Depthmap</source>
        <translation>3D-Tiefenkarte</translation>
    </message>
    <message>
        <source>3D-DepthOfField</source>
        <translation>3D-Schärfentiefe</translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>Rasterung</translation>
    </message>
    <message>
        <source>Twist</source>
        <translation>Verdrehung</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>Airbag</source>
        <translation>Airbag</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Magnet</source>
        <translation>Magnet</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>idx1</source>
        <translation>idx1</translation>
    </message>
    <message>
        <source>idx7</source>
        <translation>idx7</translation>
    </message>
    <message>
        <source>warm</source>
        <translation>warm</translation>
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
    <message>
        <source>Alle</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Architektur</source>
        <translation>Architektur</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Bereits vorhandene Presets:</source>
        <translation>Bereits vorhandene Presets:</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Kritischer Fehler</translation>
    </message>
    <message>
        <source>Die Voreinstellung konnte nicht gelöscht werden: %1</source>
        <translation>Die Voreinstellung konnte nicht gelöscht werden: %1</translation>
    </message>
    <message>
        <source>Fehlerhafte Presets:</source>
        <translation>Fehlerhafte Presets:</translation>
    </message>
    <message>
        <source>Importierte Presets:</source>
        <translation>Importierte Presets:</translation>
    </message>
    <message>
        <source>Inkompatible Presets:</source>
        <translation>Inkompatible Presets:</translation>
    </message>
    <message>
        <source>Künstlerisch</source>
        <translation>Künstlerisch</translation>
    </message>
    <message>
        <source>Landschaft</source>
        <translation>Landschaft</translation>
    </message>
    <message>
        <source>Natürlich</source>
        <translation>Natürlich</translation>
    </message>
    <message>
        <source>No post-processing presets found! Please reinstall...</source>
        <translation>Keine Post-Processing-Voreinstellungen gefunden! Bitte neu installieren...</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Preset Export</source>
        <translation>Preset exportieren</translation>
    </message>
    <message>
        <source>Preset Import</source>
        <translation>Presets importieren</translation>
    </message>
    <message>
        <source>Preset exportieren</source>
        <translation>Preset exportieren</translation>
    </message>
    <message>
        <source>Presets importieren</source>
        <translation>Presets importieren</translation>
    </message>
    <message>
        <source>Presets kombinieren</source>
        <translation>Presets kombinieren</translation>
    </message>
    <message>
        <source>Surreal</source>
        <translation>Surreal</translation>
    </message>
    <message>
        <source>Voreinstellung löschen</source>
        <translation>Voreinstellung löschen</translation>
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
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Addieren</source>
        <translation>Addieren</translation>
    </message>
    <message>
        <source>Kombinieren</source>
        <translation>Kombinieren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation>Vergeben sie einen Namen:</translation>
    </message>
    <message>
        <source>Voreinstellungen kombinieren</source>
        <translation>Voreinstellungen kombinieren</translation>
    </message>
</context>
<context>
    <name>CExposureSeries</name>
    <message>
        <source>Belichtungen werden ermittelt</source>
        <translation>Belichtungen werden ermittelt</translation>
    </message>
    <message>
        <source>Belichtungsreihen Optimierung abgeschlossen</source>
        <translation>Belichtungsreihen Optimierung abgeschlossen</translation>
    </message>
    <message>
        <source>Berechne Belichtungsreihen Optimierung</source>
        <translation>Berechne Belichtungsreihen Optimierung</translation>
    </message>
    <message>
        <source>Berechne Bildausrichtung</source>
        <translation>Berechne Bildausrichtung</translation>
    </message>
    <message>
        <source>Berechne Detail-Bildausrichtung</source>
        <translation>Berechne Detail-Bildausrichtung</translation>
    </message>
    <message>
        <source>Berechne HDR-Bild</source>
        <translation>Berechne HDR-Bild</translation>
    </message>
    <message>
        <source>Berechne Mikrodetail-Bildausrichtung</source>
        <translation>Berechne Mikrodetail-Bildausrichtung</translation>
    </message>
    <message>
        <source>Berechne Rotate-Bildausrichtung</source>
        <translation>Berechne Rotate-Bildausrichtung</translation>
    </message>
    <message>
        <source>Berechne Verschiebungs-Bildausrichtung</source>
        <translation>Berechne Verschiebungs-Bildausrichtung</translation>
    </message>
    <message>
        <source>Berechne Zoom-Bildausrichtung</source>
        <translation>Berechne Zoom-Bildausrichtung</translation>
    </message>
    <message>
        <source>Bitte Geduld</source>
        <translation>Bitte Geduld</translation>
    </message>
    <message>
        <source>Ermittle Geisterbilder</source>
        <translation>Ermittle Geisterbilder</translation>
    </message>
    <message>
        <source>Erstelle Preview Belichtungsreihe</source>
        <translation>Erstelle Preview Belichtungsreihe</translation>
    </message>
    <message>
        <source>Erzeuge Gewichtungsmaps</source>
        <translation>Erzeuge Gewichtungsmaps</translation>
    </message>
    <message>
        <source>Erzeuge Luminanz-Karte</source>
        <translation>Erzeuge Luminanz-Karte</translation>
    </message>
    <message>
        <source>Erzeuge Previewbilder</source>
        <translation>Erzeuge Previewbilder</translation>
    </message>
    <message>
        <source>Erzeuge synthetische Bilder</source>
        <translation>Erzeuge synthetische Bilder</translation>
    </message>
    <message>
        <source>Fusioniere Belichtungsreihe</source>
        <translation>Fusioniere Belichtungsreihe</translation>
    </message>
    <message>
        <source>Glätte Geisterbildbereiche</source>
        <translation>Glätte Geisterbildbereiche</translation>
    </message>
    <message>
        <source>HDR-Berechnung abgeschlossen</source>
        <translation>HDR-Berechnung abgeschlossen</translation>
    </message>
    <message>
        <source>Lade Projektdatei.</source>
        <translation>Lade Projektdatei.</translation>
    </message>
    <message>
        <source>Masterbild wird temporär umbelichtet</source>
        <translation>Masterbild wird temporär umbelichtet</translation>
    </message>
    <message>
        <source>Masterbild wird wieder hergestellt</source>
        <translation>Masterbild wird wieder hergestellt</translation>
    </message>
    <message>
        <source>Projekt geladen</source>
        <translation>Projekt geladen</translation>
    </message>
    <message>
        <source>Projekt gespeichert</source>
        <translation>Projekt gespeichert</translation>
    </message>
    <message>
        <source>Projektdateien sind nicht kompatibel.</source>
        <translation>Projektdateien sind nicht kompatibel.</translation>
    </message>
    <message>
        <source>Speichere Projektdatei.</source>
        <translation>Speichere Projektdatei.</translation>
    </message>
    <message>
        <source>Unnötige Bereiche werden entfernt</source>
        <translation>Unnötige Bereiche werden entfernt</translation>
    </message>
    <message>
        <source>benötigt keine Ausrichtung</source>
        <translation>benötigt keine Ausrichtung</translation>
    </message>
    <message>
        <source>enthält einen Leerzeiger</source>
        <translation>enthält einen Leerzeiger</translation>
    </message>
    <message>
        <source>enthält zu wenig Information</source>
        <translation>enthält zu wenig Information</translation>
    </message>
    <message>
        <source>erreichte keine Verbesserung</source>
        <translation>erreichte keine Verbesserung</translation>
    </message>
    <message>
        <source>nicht genug freier Speicher verfügbar</source>
        <translation>nicht genug freier Speicher verfügbar</translation>
    </message>
    <message>
        <source>wurde erfolgreich ausgerichtet</source>
        <translation>wurde erfolgreich ausgerichtet</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation>Dateifehler:</translation>
    </message>
    <message>
        <source>Projekt could not be loaded</source>
        <translation>Projekt konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird komprimiert</source>
        <translation>Belichtungsreihenbild wird komprimiert</translation>
    </message>
    <message>
        <source>Eine Datei konnte nicht geschrieben werden</source>
        <translation>Eine Datei konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Eine Datei konnte nicht gelesen werden</source>
        <translation>Eine Datei konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird dekomprimiert</source>
        <translation>Belichtungsreihenbild wird dekomprimiert</translation>
    </message>
</context>
<context>
    <name>CImageLoader</name>
    <message>
        <source>Das Programm zum Lesen der Bilder fehlt</source>
        <translation>Das Programm zum Lesen der Bilder fehlt</translation>
    </message>
    <message>
        <source>Lade Bild</source>
        <translation>Lade Bild</translation>
    </message>
    <message>
        <source>Ladevorgang</source>
        <translation>Ladevorgang</translation>
    </message>
    <message>
        <source>Prüfe Datei</source>
        <translation>Prüfe Datei</translation>
    </message>
</context>
<context>
    <name>CLoadThread</name>
    <message>
        <source>Datei ist kein Bild</source>
        <translation>Datei ist kein Bild</translation>
    </message>
    <message>
        <source>Datei ist unvollständig oder beschädigt</source>
        <translation>Datei ist unvollständig oder beschädigt</translation>
    </message>
</context>
<context>
    <name>HDRInfoDialog</name>
    <message>
        <source>Informationen</source>
        <translation>Informationen</translation>
    </message>
</context>
<context>
    <name>HDRPresetGroupBox</name>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Kopie</source>
        <translation>Kopie</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich gelöscht werden?</source>
        <translation>Soll die Voreinstellung &quot;%1&quot; wirklich gelöscht werden?</translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich zurückgesetzt werden?</source>
        <translation>Soll die Voreinstellung &quot;%1&quot; wirklich zurückgesetzt werden?</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation>Vergeben sie einen Namen:</translation>
    </message>
    <message>
        <source>Vergeben sie einen neuen Namen:</source>
        <translation>Vergeben sie einen neuen Namen:</translation>
    </message>
    <message>
        <source>Voreinstellung kopieren</source>
        <translation>Voreinstellung kopieren</translation>
    </message>
    <message>
        <source>Voreinstellung löschen</source>
        <translation>Voreinstellung löschen</translation>
    </message>
    <message>
        <source>Voreinstellung umbenennen</source>
        <translation>Voreinstellung umbenennen</translation>
    </message>
    <message>
        <source>Voreinstellung zurücksetzen</source>
        <translation>Voreinstellung zurücksetzen</translation>
    </message>
    <message>
        <source>Voreinstellung zu groß</source>
        <translation>Voreinstellung zu groß</translation>
    </message>
    <message>
        <source>Die Voreinstellung "%1" ist zu groß und wird nicht gespeichert: ihre Datei hätte %2 Bytes, eine Voreinstellungsdatei darf höchstens %3 Bytes (%4) haben.</source>
        <translation>Die Voreinstellung "%1" ist zu groß und wird nicht gespeichert: ihre Datei hätte %2 Bytes, eine Voreinstellungsdatei darf höchstens %3 Bytes (%4) haben.</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>Das Preset konnte nicht gespeichert werden: %1</source>
        <translation>Das Preset konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
</context>
<context>
    <name>HDRProgressThread</name>
    <message>
        <source>Fortschritt</source>
        <translation>Fortschritt</translation>
    </message>
</context>
<context>
    <name>HDRProgressWindow</name>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</source>
        <translation>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</translation>
    </message>
    <message>
        <source>Fortfahren</source>
        <translation>Fortfahren</translation>
    </message>
</context>
<context>
    <name>HDRSlider</name>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
</context>
<context>
    <name>IExposure</name>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>Datei konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>Die Bilddatei konnte nicht neu geladen werden</source>
        <translation>Die Bilddatei konnte nicht neu geladen werden</translation>
    </message>
    <message>
        <source>Die neu geladene Bilddatei hat nicht die passene Auflösung</source>
        <translation>Die neu geladene Bilddatei hat nicht die passene Auflösung</translation>
    </message>
    <message>
        <source>Entrauschen wird berechnet</source>
        <translation>Entrauschen wird berechnet</translation>
    </message>
    <message>
        <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
        <translation>Es steht nicht genug Arbeitsspeicher zur Verfügung.</translation>
    </message>
    <message>
        <source>Es steht nicht genügend Arbeitsspeicher zur Verfügung.</source>
        <translation>Es steht nicht genügend Arbeitsspeicher zur Verfügung.</translation>
    </message>
    <message>
        <source>Hotpixel werden entfernt</source>
        <translation>Hotpixel werden entfernt</translation>
    </message>
    <message>
        <source>Kritischer Fehler</source>
        <translation>Kritischer Fehler</translation>
    </message>
    <message>
        <source>Weißabgleich wird berechnet</source>
        <translation>Weißabgleich wird berechnet</translation>
    </message>
    <message>
        <source>dunkle Bereiche werden optimiert</source>
        <translation>dunkle Bereiche werden optimiert</translation>
    </message>
</context>
<context>
    <name>ProgressWindowTitle</name>
    <message>
        <source>Bild speichern</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Bilder laden</source>
        <translation>Bilder laden</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation>Bildvorbereitung</translation>
    </message>
    <message>
        <source>Ladevorgang</source>
        <translation>Ladevorgang</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Projekt laden</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Tonemapping</translation>
    </message>
</context>
<context>
    <name>_QListWidgetWithContextMenu</name>
    <message>
        <source>zurücksetzen</source>
        <translation>zurücksetzen</translation>
    </message>
</context>
<context>
    <name>_QPreviewLabel</name>
    <message>
        <source>Leertaste zum stoppen</source>
        <translation>Leertaste zum stoppen</translation>
    </message>
</context>
<context>
    <name>postprocessing</name>
    <message>
        <source>Berechnung abgebrochen</source>
        <translation>Berechnung abgebrochen</translation>
    </message>
</context>
<context>
    <name>PPPreset</name>
    <message>
        <source>Surreal</source>
        <translation>Surreal</translation>
    </message>
</context>
</TS>
