<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- An Italian file whose probe key is in another context: not usable. -->
<TS version="2.1" language="it_IT" sourcelanguage="de_DE">
<context>
    <name>Programm</name>
    <message>
        <source>VERSION_NAME VARNELO</source>
        <translation>Varnelo Orvanta</translation>
    </message>
</context>
</TS>
