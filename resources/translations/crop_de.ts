<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>CCropWindow</name>
    <message>
        <source>Crop Window Title</source>
        <translation>Ausschnitt und Beschriftung</translation>
    </message>
    <message>
        <source>tooltip Crop Window SubTitle</source>
        <translation>Beschriftung, die in den gespeicherten Ausschnitt geschrieben wird</translation>
    </message>
    <message>
        <source>tooltip Crop Window Background</source>
        <translation>Beschriftung auf einem halbdurchsichtigen Kasten</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Small</source>
        <translation>Kleine Schrift</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Normal</source>
        <translation>Normale Schrift</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Large</source>
        <translation>Große Schrift</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Bottom</source>
        <translation>Beschriftung unten</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Top</source>
        <translation>Beschriftung oben</translation>
    </message>
    <message>
        <source>tooltip Crop Window Reset</source>
        <translation>Ganzes Bild wählen und Beschriftung löschen</translation>
    </message>
    <message>
        <source>tooltip Crop Window Speichern</source>
        <translation>Mit diesem Ausschnitt und dieser Beschriftung speichern</translation>
    </message>
    <message>
        <source>tooltip Crop Window Abbrechen</source>
        <translation>Nichts speichern</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Texteingabe</source>
        <translation>Texteingabe</translation>
    </message>
</context>
</TS>
