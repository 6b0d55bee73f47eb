<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- An English file with the probe key: the first usable one. -->
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>Program</name>
    <message>
        <source>VERSION_NAME VARNELO</source>
        <translation>Varnelo Orvanta (fixture)</translation>
    </message>
</context>
</TS>
