<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>HDRBatchWindow</name>
    <message>
        <source>Tooltip Quellpfad auswählen</source>
        <translation>Quellordner auswählen</translation>
    </message>
    <message>
        <source>Zuordnungsverfahren wählen</source>
        <translation>Wählen Sie, wie die Bilder zu Belichtungsreihen zusammengefasst werden.</translation>
    </message>
    <message>
        <source>Checkbox rekursiv</source>
        <translation>Auch die Bilder in den Unterordnern des Quellordners auflisten.</translation>
    </message>
    <message>
        <source>Tooltip Ausgabepfad auswählen</source>
        <translation>Zielordner auswählen</translation>
    </message>
    <message>
        <source>Speicherformat wählen</source>
        <translation>Dateiformat der Ergebnisbilder wählen</translation>
    </message>
    <message>
        <source>tooltip Dateien auf Festplatte umsortieren</source>
        <translation>Die Dateien jeder angehakten Reihe in einen Unterordner des Zielordners verschieben, statt sie zu berechnen.</translation>
    </message>
    <message>
        <source>Batch HDR Preset</source>
        <translation>HDR-Voreinstellung, mit der jede Reihe zusammengefügt wird</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Während der Stapelverarbeitung als 360-Grad-Panorama rechnen</translation>
    </message>
    <message>
        <source>Batch PostProcessing Preset</source>
        <translation>Voreinstellung, mit der jedes Bild nachbearbeitet wird</translation>
    </message>
    <message>
        <source>tooltip automatische Bildoptimierung</source>
        <translation>Bilder automatisch optimieren</translation>
    </message>
    <message>
        <source>Batch Einzelbildbereich</source>
        <translation>Die Bilder des Quellordners mit der Vorschau der gewählten Voreinstellung. Nur angehakte Bilder werden verarbeitet; ein Rechtsklick öffnet das Kontextmenü.</translation>
    </message>
    <message>
        <source>Stapelverarbeitung Abbrechen</source>
        <translation>Fenster schließen, ohne etwas zu verarbeiten</translation>
    </message>
    <message>
        <source>Stapelverarbeitung starten</source>
        <translation>Alle angehakten Bilder berechnen und im Zielordner speichern</translation>
    </message>
    <message>
        <source>Batchbutton Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Browser beenden</source>
        <translation>Bilddaten-Browser schließen</translation>
    </message>
    <message>
        <source>HDRBatchWindow Infotext varnelo</source>
        <translation>&lt;h3&gt;Stapelverarbeitung&lt;/h3&gt;&lt;p&gt;Wählen Sie einen Quellordner: jedes Bild darin erscheint mit einer Vorschau der gewählten Voreinstellung in der Liste.&lt;/p&gt;&lt;p&gt;Wählen Sie Zielordner, Zielformat und Voreinstellung und klicken Sie auf &lt;b&gt;Starten&lt;/b&gt;. Jedes angehakte Bild wird in voller Größe berechnet und unter seinem Namen im Zielordner gespeichert; vorhandene Dateien bleiben erhalten.&lt;/p&gt;&lt;p&gt;Fahren Sie mit der Maus über ein Vorschaubild, um es vergrößert zu sehen. Ein Rechtsklick auf ein Bild öffnet es als Projekt, deaktiviert oder entfernt es.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRBatchWindowBrowser Infotext varnelo</source>
        <translation>&lt;h3&gt;Bilddaten-Browser&lt;/h3&gt;&lt;p&gt;Die Bilder des Quellordners erscheinen als Liste mit Vorschaubildern. Fahren Sie mit der Maus über ein Vorschaubild, um es vergrößert zu sehen.&lt;/p&gt;&lt;p&gt;Ein Rechtsklick auf ein Bild und &lt;b&gt;Als Projekt öffnen&lt;/b&gt; lädt es zur Bearbeitung.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>PP Voreinstellung Varnelo/Brasko:</source>
        <translation>Voreinstellung:</translation>
    </message>
</context>
<context>
    <name>HDRBatchExposureWidget</name>
    <message>
        <source>gefundene Belichtungsreihe varnelo</source>
        <translation>Ein Bild des Quellordners. Angehakt wird es verarbeitet; ein Rechtsklick öffnet das Kontextmenü.</translation>
    </message>
    <message>
        <source>gefundene Belichtungsreihe varnelo Browser</source>
        <translation>Ein Bild des Quellordners. Ein Rechtsklick und „Als Projekt öffnen“ lädt es zur Bearbeitung.</translation>
    </message>
</context>
</TS>
