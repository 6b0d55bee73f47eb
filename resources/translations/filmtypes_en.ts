<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>filmtypes_varnelo.xml</name>
    <message>
        <source>kein Filmtyp</source>
        <translation>no film type</translation>
    </message>
    <message>
        <source>Farbnegativ 100</source>
        <translation>Colour negative 100</translation>
    </message>
    <message>
        <source>Farbnegativ 400</source>
        <translation>Colour negative 400</translation>
    </message>
    <message>
        <source>Farbnegativ 800</source>
        <translation>Colour negative 800</translation>
    </message>
    <message>
        <source>Diafilm brillant</source>
        <translation>Slide film brilliant</translation>
    </message>
    <message>
        <source>Diafilm natürlich</source>
        <translation>Slide film natural</translation>
    </message>
    <message>
        <source>Porträt warm</source>
        <translation>Portrait warm</translation>
    </message>
    <message>
        <source>Kino kühl</source>
        <translation>Cinema cool</translation>
    </message>
    <message>
        <source>Cross-Entwicklung</source>
        <translation>Cross processing</translation>
    </message>
    <message>
        <source>Verblasst</source>
        <translation>Faded</translation>
    </message>
    <message>
        <source>Schwarzweiß klassisch</source>
        <translation>Black and white classic</translation>
    </message>
    <message>
        <source>Schwarzweiß hart</source>
        <translation>Black and white hard</translation>
    </message>
    <message>
        <source>Schwarzweiß weich</source>
        <translation>Black and white soft</translation>
    </message>
    <message>
        <source>Infrarot</source>
        <translation>Infrared</translation>
    </message>
    <message>
        <source>Infrarot Farbe</source>
        <translation>Infrared colour</translation>
    </message>
    <message>
        <source>Sepia alt</source>
        <translation>Old sepia</translation>
    </message>
</context>
</TS>
