<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>HDRBatchWindow</name>
    <message>
        <source>Tooltip Quellpfad auswählen</source>
        <translation>Choose the source folder</translation>
    </message>
    <message>
        <source>Zuordnungsverfahren wählen</source>
        <translation>Choose how the pictures are grouped into series.</translation>
    </message>
    <message>
        <source>Checkbox rekursiv</source>
        <translation>Also list the pictures in the source folder's subfolders.</translation>
    </message>
    <message>
        <source>Tooltip Ausgabepfad auswählen</source>
        <translation>Choose the target folder</translation>
    </message>
    <message>
        <source>Speicherformat wählen</source>
        <translation>Choose the file format of the results</translation>
    </message>
    <message>
        <source>tooltip Dateien auf Festplatte umsortieren</source>
        <translation>Move the files of every checked series into a subfolder of the target folder instead of computing them.</translation>
    </message>
    <message>
        <source>Batch HDR Preset</source>
        <translation>HDR preset every series is merged with</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Compute as 360° panoramas during the batch</translation>
    </message>
    <message>
        <source>Batch PostProcessing Preset</source>
        <translation>Preset applied to every picture</translation>
    </message>
    <message>
        <source>tooltip automatische Bildoptimierung</source>
        <translation>Optimise the pictures automatically</translation>
    </message>
    <message>
        <source>Batch Einzelbildbereich</source>
        <translation>The source folder's pictures with a preview of the chosen preset. Only checked pictures are processed; a right click opens the context menu.</translation>
    </message>
    <message>
        <source>Stapelverarbeitung auf Standardwerte zurücksetzen</source>
        <translation>Reset the batch to its defaults</translation>
    </message>
    <message>
        <source>Stapelverarbeitung Abbrechen</source>
        <translation>Close the window without processing anything</translation>
    </message>
    <message>
        <source>Stapelverarbeitung starten</source>
        <translation>Compute every checked picture and save it in the target folder</translation>
    </message>
    <message>
        <source>Batchbutton Beenden</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Browser beenden</source>
        <translation>Close the image-data browser</translation>
    </message>
    <message>
        <source>HDRBatchWindow Infotext varnelo</source>
        <translation>&lt;h3&gt;Batch processing&lt;/h3&gt;&lt;p&gt;Choose a source folder: every picture in it appears in the list with a preview of the chosen preset.&lt;/p&gt;&lt;p&gt;Choose the target folder, the format and the preset, then click &lt;b&gt;Start&lt;/b&gt;. Every checked picture is computed at full size and saved under its name in the target folder; existing files are kept.&lt;/p&gt;&lt;p&gt;Move the mouse over a thumbnail to see it enlarged. A right click on a picture opens it as a project, deactivates or removes it.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRBatchWindowBrowser Infotext varnelo</source>
        <translation>&lt;h3&gt;Image-data browser&lt;/h3&gt;&lt;p&gt;The source folder's pictures appear as a list of thumbnails. Move the mouse over a thumbnail to see it enlarged.&lt;/p&gt;&lt;p&gt;A right click on a picture and &lt;b&gt;Open as project&lt;/b&gt; loads it for editing.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Stapelverarbeitung</source>
        <translation>Batch processing</translation>
    </message>
    <message>
        <source>Bilddaten-Browser</source>
        <translation>Image-data browser</translation>
    </message>
    <message>
        <source>Quelldaten</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Quellordner:</source>
        <translation>Source folder:</translation>
    </message>
    <message>
        <source>Zuordnung:</source>
        <translation>Grouping:</translation>
    </message>
    <message>
        <source>Automatische Zuordnung</source>
        <translation>Automatic grouping</translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation>Single pictures</translation>
    </message>
    <message>
        <source>%1-Bilder Gruppierung</source>
        <translation>Groups of %1 pictures</translation>
    </message>
    <message>
        <source>Unterverzeichnisse einbeziehen</source>
        <translation>Include subfolders</translation>
    </message>
    <message>
        <source>Ausgabedaten</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Zielordner:</source>
        <translation>Target folder:</translation>
    </message>
    <message>
        <source>Zielformat:</source>
        <translation>Target format:</translation>
    </message>
    <message>
        <source>TIF 8-Bit (*.tif)</source>
        <translation>TIFF 8-bit (*.tif)</translation>
    </message>
    <message>
        <source>Jpeg 8-Bit (*.jpg)</source>
        <translation>JPEG 8-bit (*.jpg)</translation>
    </message>
    <message>
        <source>TIFF 16-Bit (*.tiff)</source>
        <translation>TIFF 16-bit (*.tiff)</translation>
    </message>
    <message>
        <source>PNG 16-Bit (*.png)</source>
        <translation>PNG 16-bit (*.png)</translation>
    </message>
    <message>
        <source>Jpeg 16-Bit (*.jp2)</source>
        <translation>JPEG 2000 16-bit (*.jp2)</translation>
    </message>
    <message>
        <source>Dateien auf Festplatte umsortieren</source>
        <translation>Re-sort the files on disk</translation>
    </message>
    <message>
        <source>Verarbeitung</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation>360° panorama mode</translation>
    </message>
    <message>
        <source>PP Voreinstellung Varnelo/Brasko:</source>
        <translation>Preset:</translation>
    </message>
    <message>
        <source>automatische Bildoptimierung</source>
        <translation>Automatic picture optimisation</translation>
    </message>
    <message>
        <source>Bilder</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Quellpfad auswählen</source>
        <translation>Choose the source folder</translation>
    </message>
    <message>
        <source>Zielpfad auswählen</source>
        <translation>Choose the target folder</translation>
    </message>
    <message>
        <source>Bitte gültigen Quell &amp; Zielordner wählen...</source>
        <translation>Please choose a valid source and target folder...</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Batch Dateisortierung wurde aktiviert.</source>
        <translation>Re-sorting the files on disk is switched on.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>HDRBatchExposureWidget</name>
    <message>
        <source>gefundene Belichtungsreihe varnelo</source>
        <translation>A picture of the source folder. Checked, it is processed; a right click opens the context menu.</translation>
    </message>
    <message>
        <source>gefundene Belichtungsreihe varnelo Browser</source>
        <translation>A picture of the source folder. A right click and “Open as project” loads it for editing.</translation>
    </message>
    <message>
        <source>Als Projekt öffnen</source>
        <translation>Open as project</translation>
    </message>
    <message>
        <source>Bild deaktivieren</source>
        <translation>Deactivate picture</translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation>Remove picture</translation>
    </message>
    <message>
        <source>Bild in neue Reihe verschieben</source>
        <translation>Move picture into a new series</translation>
    </message>
    <message>
        <source>Bild ausschneiden</source>
        <translation>Cut picture</translation>
    </message>
    <message>
        <source>Bild einfügen</source>
        <translation>Paste picture</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation>Preparing the picture</translation>
    </message>
    <message>
        <source>Belichtungsreihe konnte nicht geladen werden.</source>
        <translation>The series could not be loaded.</translation>
    </message>
    <message>
        <source>Post Processing</source>
        <translation>Post-processing</translation>
    </message>
</context>
</TS>
