<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>HDRPostProcessingDockWidget</name>
    <message>
        <source>Tooltip Farbfilter weiss</source>
        <translation>White filter: neutral grey conversion.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter rot</source>
        <translation>Red filter: darkens blue sky, lightens skin and red tones.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter orange</source>
        <translation>Orange filter: more contrast in sky and clouds.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter gelb</source>
        <translation>Yellow filter: a slightly darker sky, natural tones.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter grun</source>
        <translation>Green filter: lightens foliage and plants.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter cyan</source>
        <translation>Cyan filter: lightens water and sky.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter blau</source>
        <translation>Blue filter: lightens the sky, darkens red and orange.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter violett</source>
        <translation>Violet filter: lightens violet and magenta tones.</translation>
    </message>
    <message>
        <source>Tageslicht</source>
        <translation>Daylight</translation>
    </message>
    <message>
        <source>Dämmerung</source>
        <translation>Dusk</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Night</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Tageslicht</source>
        <translation>Tone mapping runs once.</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Dämmerung</source>
        <translation>Tone mapping runs once more on its own result.</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Nacht</source>
        <translation>Tone mapping runs twice more on its own result.</translation>
    </message>
    <message>
        <source>Grauwandlung</source>
        <translation>Greyscale conversion</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>tooltip Greyscale Farbton Slider</source>
        <translation>Hue of the colour filter of the greyscale conversion.</translation>
    </message>
    <message>
        <source>tooltip Greyscale Intensity Slider</source>
        <translation>Strength of the colour filter of the greyscale conversion.</translation>
    </message>
    <message>
        <source>Lichtwirkung</source>
        <translation>Light effect</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung im Tonemapping</source>
        <translation>How often a tone-mapping operator works on its own result.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ keiner</source>
        <translation>No structure type.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Landschaft</source>
        <translation>Landscape: meadows, sky and clouds.</translation>
    </message>
    <message>
        <source>organisch</source>
        <translation>organic</translation>
    </message>
    <message>
        <source>blauer Himmel</source>
        <translation>blue sky</translation>
    </message>
    <message>
        <source>Wolken/Nebel</source>
        <translation>clouds/fog</translation>
    </message>
    <message>
        <source>andere</source>
        <translation>other</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Altstadt</source>
        <translation>Old town: sky, wood, stone and concrete.</translation>
    </message>
    <message>
        <source>Himmel</source>
        <translation>sky</translation>
    </message>
    <message>
        <source>Holz/Steine</source>
        <translation>wood/stones</translation>
    </message>
    <message>
        <source>Beton/Wolken</source>
        <translation>concrete/clouds</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Strand</source>
        <translation>Beach: sand, water, sky and spray.</translation>
    </message>
    <message>
        <source>Sand</source>
        <translation>sand</translation>
    </message>
    <message>
        <source>Wasser/Himmel</source>
        <translation>water/sky</translation>
    </message>
    <message>
        <source>Wolken/Gischt</source>
        <translation>clouds/spray</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Blumen</source>
        <translation>Flowers: sky, blossoms and plants.</translation>
    </message>
    <message>
        <source>Blüten</source>
        <translation>blossoms</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wald</source>
        <translation>Forest: green and autumn leaves, sky.</translation>
    </message>
    <message>
        <source>grünes Laub</source>
        <translation>green leaves</translation>
    </message>
    <message>
        <source>Herbstlaub</source>
        <translation>autumn leaves</translation>
    </message>
    <message>
        <source>Himmel/Wolken</source>
        <translation>sky/clouds</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wüste</source>
        <translation>Desert: sand, stones, plants and sky.</translation>
    </message>
    <message>
        <source>Sand/Steine</source>
        <translation>sand/stones</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schneeberge</source>
        <translation>Snowy mountains: snow, sky and plants.</translation>
    </message>
    <message>
        <source>Schnee/Wolken</source>
        <translation>snow/clouds</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schärfe</source>
        <translation>Sharpness: regions of high, medium and low sharpness.</translation>
    </message>
    <message>
        <source>hohe Schärfe</source>
        <translation>high sharpness</translation>
    </message>
    <message>
        <source>mittlere Schärfe</source>
        <translation>medium sharpness</translation>
    </message>
    <message>
        <source>geringe Schärfe</source>
        <translation>low sharpness</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Helligkeit</source>
        <translation>Brightness: highlights, midtones and shadows.</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>highlights</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>midtones</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>shadows</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Farbe</source>
        <translation>Colour: strong, normal and weak colours.</translation>
    </message>
    <message>
        <source>kräftige Farbe</source>
        <translation>strong colour</translation>
    </message>
    <message>
        <source>normale Farbe</source>
        <translation>normal colour</translation>
    </message>
    <message>
        <source>gringe Farbe</source>
        <translation>weak colour</translation>
    </message>
    <message>
        <source>Struktur-Assistent</source>
        <translation>Structure assistant</translation>
    </message>
    <message>
        <source>tooltip Struktur-Assistent</source>
        <translation>Divides the picture into regions by a scene type and gives each its own structure strength.</translation>
    </message>
    <message>
        <source>tooltip Struktur anzeigen</source>
        <translation>Marks the regions in their colours.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Zero</source>
        <translation>Sets all region strengths to 0 %.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Full</source>
        <translation>Sets all region strengths to 100 %.</translation>
    </message>
    <message>
        <source>tooltip Struktur Slider</source>
        <translation>Structure strength of this region.</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>tooltip Struktur Glättung Slider</source>
        <translation>How softly the regions blend into each other.</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>winterlich</source>
        <translation>wintry</translation>
    </message>
    <message>
        <source>sommerlich</source>
        <translation>summery</translation>
    </message>
    <message>
        <source>tooltip Season Slider</source>
        <translation>From wintry to summery.</translation>
    </message>
    <message>
        <source>verträumt</source>
        <translation>dreamy</translation>
    </message>
    <message>
        <source>dramatisch</source>
        <translation>dramatic</translation>
    </message>
    <message>
        <source>tooltip Dream Slider</source>
        <translation>From dreamy to dramatic.</translation>
    </message>
    <message>
        <source>cool</source>
        <translation>cool</translation>
    </message>
    <message>
        <source>aufgebracht</source>
        <translation>agitated</translation>
    </message>
    <message>
        <source>tooltip Cool Slider</source>
        <translation>From cool to agitated.</translation>
    </message>
    <message>
        <source>trist</source>
        <translation>dreary</translation>
    </message>
    <message>
        <source>glamour</source>
        <translation>glamorous</translation>
    </message>
    <message>
        <source>tooltip Happyness Slider</source>
        <translation>From dreary to glamorous.</translation>
    </message>
    <message>
        <source>geheimnisvoll</source>
        <translation>mysterious</translation>
    </message>
    <message>
        <source>sanft</source>
        <translation>gentle</translation>
    </message>
    <message>
        <source>tooltip Secret Slider</source>
        <translation>From mysterious to gentle.</translation>
    </message>
    <message>
        <source>abschweifend</source>
        <translation>wandering</translation>
    </message>
    <message>
        <source>konzentriert</source>
        <translation>focused</translation>
    </message>
    <message>
        <source>tooltip Focus Slider</source>
        <translation>From wandering to focused.</translation>
    </message>
    <message>
        <source>alt</source>
        <translation>old</translation>
    </message>
    <message>
        <source>modern</source>
        <translation>modern</translation>
    </message>
    <message>
        <source>tooltip Age Slider</source>
        <translation>From old to modern.</translation>
    </message>
    <message>
        <source>EM Preset: neutral</source>
        <translation>neutral</translation>
    </message>
    <message>
        <source>EM Preset: sommerlich &amp; glamour</source>
        <translation>summery &amp; glamorous</translation>
    </message>
    <message>
        <source>EM Preset: geheimnisvoll &amp; dramatisch</source>
        <translation>mysterious &amp; dramatic</translation>
    </message>
    <message>
        <source>EM Preset: verträumt &amp; alt</source>
        <translation>dreamy &amp; old</translation>
    </message>
    <message>
        <source>EM Preset: glamour &amp; sanft</source>
        <translation>glamorous &amp; gentle</translation>
    </message>
    <message>
        <source>EM Preset: winterlich &amp; dramatisch</source>
        <translation>wintry &amp; dramatic</translation>
    </message>
    <message>
        <source>EM Preset: modern &amp; verträumt</source>
        <translation>modern &amp; dreamy</translation>
    </message>
    <message>
        <source>EM Preset: alt &amp; geheimnisvoll</source>
        <translation>old &amp; mysterious</translation>
    </message>
    <message>
        <source>EM Preset: dramatisch &amp; trist</source>
        <translation>dramatic &amp; dreary</translation>
    </message>
    <message>
        <source>EM Preset: sanft &amp; konzentriert</source>
        <translation>gentle &amp; focused</translation>
    </message>
    <message>
        <source>EM Preset: abschweifend &amp; geheimnisvoll</source>
        <translation>wandering &amp; mysterious</translation>
    </message>
    <message>
        <source>EM Preset: geheimnisvoll &amp; verträumt</source>
        <translation>mysterious &amp; dreamy</translation>
    </message>
    <message>
        <source>EM Preset: aufgebracht &amp; dramatisch</source>
        <translation>agitated &amp; dramatic</translation>
    </message>
    <message>
        <source>EM Preset: sommerlich &amp; cool</source>
        <translation>summery &amp; cool</translation>
    </message>
    <message>
        <source>EM Preset: verträumt &amp; sommerlich</source>
        <translation>dreamy &amp; summery</translation>
    </message>
    <message>
        <source>EM Preset: modern &amp; trist</source>
        <translation>modern &amp; dreary</translation>
    </message>
    <message>
        <source>EM Preset: trist &amp; winterlich</source>
        <translation>dreary &amp; wintry</translation>
    </message>
    <message>
        <source>EM Preset: cool &amp; glamour</source>
        <translation>cool &amp; glamorous</translation>
    </message>
    <message>
        <source>EM Preset: abschweifend &amp; verträumt</source>
        <translation>wandering &amp; dreamy</translation>
    </message>
    <message>
        <source>EM Preset: dramatisch &amp; alt</source>
        <translation>dramatic &amp; old</translation>
    </message>
    <message>
        <source>EM Preset: verträumt &amp; abschweifend</source>
        <translation>dreamy &amp; wandering</translation>
    </message>
    <message>
        <source>Bildstimmungs-Assistent</source>
        <translation>Mood assistant</translation>
    </message>
    <message>
        <source>tooltip Emotions-Assistent</source>
        <translation>Describes the mood of the picture on seven scales.</translation>
    </message>
    <message>
        <source>Tooltip Emotion Combobox</source>
        <translation>Mood presets.</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>User</translation>
    </message>
    <message>
        <source>tooltip Emotion ResetButton</source>
        <translation>Back to the neutral mood.</translation>
    </message>
    <message>
        <source>tooltip EmotionButton</source>
        <translation>Moves the scale one step towards this side.</translation>
    </message>
    <message>
        <source>tooltip Emotion Decrease</source>
        <translation>Weakens the whole mood.</translation>
    </message>
    <message>
        <source>tooltip Emotion Random</source>
        <translation>Draws a mood at random.</translation>
    </message>
    <message>
        <source>tooltip Emotion Increase</source>
        <translation>Strengthens the whole mood.</translation>
    </message>
    <message>
        <source>optimale Entrauschung</source>
        <translation>optimal noise reduction</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Optimal</source>
        <translation>Finds the best noise reduction for the picture.</translation>
    </message>
    <message>
        <source>schwächer</source>
        <translation>weaker</translation>
    </message>
    <message>
        <source>stärker</source>
        <translation>stronger</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Slider</source>
        <translation>Shifts the noise reduction away from the optimum.</translation>
    </message>
    <message>
        <source>optimaler Tonwert</source>
        <translation>optimal tonal value</translation>
    </message>
    <message>
        <source>tooltip Gamma Optimal</source>
        <translation>Finds the best tonal value for the picture.</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>bright</translation>
    </message>
    <message>
        <source>tooltip Gamma Slider</source>
        <translation>Shifts the tonal value away from the optimum.</translation>
    </message>
    <message>
        <source>optimale Klarheit</source>
        <translation>optimal clarity</translation>
    </message>
    <message>
        <source>tooltip Klarheit Optimal</source>
        <translation>Finds the best clarity for the picture.</translation>
    </message>
    <message>
        <source>tooltip Klarheit Slider</source>
        <translation>Shifts the clarity away from the optimum.</translation>
    </message>
    <message>
        <source>optimale Dynamik</source>
        <translation>optimal vibrance</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Optimal</source>
        <translation>Finds the best colour vibrance for the picture.</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Slider</source>
        <translation>Shifts the colour vibrance away from the optimum.</translation>
    </message>
    <message>
        <source>optimale Schärfe</source>
        <translation>optimal sharpness</translation>
    </message>
    <message>
        <source>tooltip Schärfen Optimal</source>
        <translation>Finds the best sharpening for the picture.</translation>
    </message>
    <message>
        <source>tooltip Schärfen Slider</source>
        <translation>Shifts the sharpening away from the optimum.</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent</source>
        <translation>Optimizer assistant</translation>
    </message>
    <message>
        <source>tooltip Optimierungs-Assistent</source>
        <translation>Finds the best values for the picture; the sliders shift the result.</translation>
    </message>
    <message>
        <source>tooltip Optimize Alle aktivieren</source>
        <translation>Switches all optimizers on.</translation>
    </message>
    <message>
        <source>Alle aktivieren</source>
        <translation>Activate all</translation>
    </message>
    <message>
        <source>tooltip Optimize Alles abschalten</source>
        <translation>Switches all optimizers off.</translation>
    </message>
    <message>
        <source>Alle abschalten</source>
        <translation>Switch all off</translation>
    </message>
    <message>
        <source>Kratzer/Sensorverunreinigungen</source>
        <translation>Scratches/sensor dirt</translation>
    </message>
    <message>
        <source>tooltip Kratzer &amp; Sensorfehler</source>
        <translation>Removes scratches and sensor dirt with clone stencils.</translation>
    </message>
    <message>
        <source>tooltip Korrekturfenster Öffnen</source>
        <translation>Opens the correction window on the current result.</translation>
    </message>
    <message>
        <source>Korrekturfenster Öffnen</source>
        <translation>Open correction window</translation>
    </message>
    <message>
        <source>tooltip Stencil an/aus</source>
        <translation>Shows or hides the corrections.</translation>
    </message>
    <message>
        <source>Web-Animationen</source>
        <translation>Web animations</translation>
    </message>
    <message>
        <source>tooltip Web-Animationen</source>
        <translation>Saves an animation of the result for a web page.</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Title</source>
        <translation>Title shown with the animation.</translation>
    </message>
    <message>
        <source>Autor:</source>
        <translation>Author:</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Autor</source>
        <translation>Author shown with the animation.</translation>
    </message>
    <message>
        <source>Jpg-Qualität</source>
        <translation>JPEG quality</translation>
    </message>
    <message>
        <source>tooltip Jpg-Qualität</source>
        <translation>JPEG quality of the animation's pictures.</translation>
    </message>
    <message>
        <source>tooltip Web-Animation speichern</source>
        <translation>Writes the web animation of the current result.</translation>
    </message>
    <message>
        <source>Web-Animation speichern</source>
        <translation>Save web animation</translation>
    </message>
</context>
</TS>
