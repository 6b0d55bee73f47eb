<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>HDRMainWindow</name>
    <message>
        <source>„%1“ ist das geöffnete Bild. Durch das Ergebnis ersetzen? Das Original geht dabei verloren.</source>
        <translation>“%1” is the opened picture. Replace it with the result? The original will be lost.</translation>
    </message>
    <message>
        <source>„%1“ ist bereits vorhanden. Ersetzen?</source>
        <translation>“%1” already exists. Replace it?</translation>
    </message>
    <message>
        <source>„%1“ ist ein Ordner. Bitte einen anderen Namen wählen.</source>
        <translation>“%1” is a folder. Please choose another name.</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert. Speichern?</source>
        <translation>Project not saved. Save it?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
