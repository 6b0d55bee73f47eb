<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>HDRMainWindow</name>
    <message>
        <source>„%1“ ist das geöffnete Bild. Durch das Ergebnis ersetzen? Das Original geht dabei verloren.</source>
        <translation>„%1“ ist das geöffnete Bild. Durch das Ergebnis ersetzen? Das Original geht dabei verloren.</translation>
    </message>
    <message>
        <source>„%1“ ist bereits vorhanden. Ersetzen?</source>
        <translation>„%1“ ist bereits vorhanden. Ersetzen?</translation>
    </message>
    <message>
        <source>„%1“ ist ein Ordner. Bitte einen anderen Namen wählen.</source>
        <translation>„%1“ ist ein Ordner. Bitte einen anderen Namen wählen.</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert. Speichern?</source>
        <translation>Projekt nicht gespeichert. Speichern?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
</context>
</TS>
