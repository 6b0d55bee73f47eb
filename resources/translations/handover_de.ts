<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>HDRMainWindow</name>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>App konnte nicht gestartet werden.</source>
        <translation>App konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher vorhanden.</source>
        <translation>Nicht genug Arbeitsspeicher vorhanden.</translation>
    </message>
    <message>
        <source>Ordner konnte nicht angelegt werden.</source>
        <translation>Ordner konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Drucken nicht möglich.</source>
        <translation>Drucken nicht möglich.</translation>
    </message>
</context>
</TS>
