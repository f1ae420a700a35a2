<?xml version="1.0" encoding="UTF-8"?>
<!-- Katalog over norske klassikere -->
<katalog xmlns="urn:example:katalog" versjon="3" sprak="nb">
  <tittel lang="nb">Norske klassikere</tittel>
  <bok id="b1" lang="nb">
    <navn>Sult</navn>
    <aar>1890</aar>
  </bok>
  <bok id="b2" lang="nb">
    <navn>Pan</navn>
    <aar>1894</aar>
  </bok>
  <bok id="b3" lang="nb">
    <navn>Et dukkehjem</navn>
    <aar>1879</aar>
  </bok>
  <bok id="b4" lang="nb">
    <navn>Peer Gynt</navn>
    <aar>1867</aar>
  </bok>
  <!-- Bjørnson -->
  <bok id="b5" lang="nb">
    <navn>Synnøve Solbakken</navn>
    <aar>1857</aar>
  </bok>
  <bok id="b6" lang="nb">
    <navn>Arne</navn>
    <aar>1859</aar>
  </bok>
  <bok id="b7" lang="nb">
    <navn>Fiskerjenten</navn>
    <aar>1868</aar>
  </bok>
  <bok id="b8" lang="nn">
    <navn>Haugtussa</navn>
    <aar>1895</aar>
  </bok>
  <bok id="b9" lang="nb">
    <navn>Kristin Lavransdatter</navn>
    <aar>1920</aar>
  </bok>
  <bok id="b10" lang="nb">
    <navn>Markens grøde</navn>
    <aar>1917</aar>
  </bok>
  <bok id="b11" lang="nb">
    <navn>Gengangere</navn>
    <aar>1881</aar>
  </bok>
  <bok id="b12" lang="nb">
    <navn>Victoria</navn>
    <aar>1898</aar>
  </bok>
  <forlag id="f1" by="Oslo">
    <navn>Gyldendal</navn>
  </forlag>
</katalog>
