<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A German file without the probe key: not usable. -->
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>HDRMainWindow</name>
    <message>
        <source>Styles...</source>
        <translation>Stile...</translation>
    </message>
</context>
</TS>
