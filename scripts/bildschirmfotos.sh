#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the screenshots of the README (docs/bilder/*.png): both programs of a build folder run under Xvfb
# with a small window manager, in German, on a data folder prepared here with a few hundred entries, and
# xdotool clicks and types through the windows. Everything (data, settings, home folder, display) lives in
# a temporary folder that is removed at the end; the real home folder is never touched.
#
#   scripts/bildschirmfotos.sh [folder with Lernquirl and LernquirlFaellig]   (default: build/bin)
set -euo pipefail
cd "$(dirname "$0")/.."
programme=$(realpath "${1:-build/bin}")
ziel=$PWD/docs/bilder

fehlt=()
for befehl in Xvfb openbox xdotool import convert sqlite3 md5sum; do
  command -v "$befehl" >/dev/null || fehlt+=("$befehl")
done
if [ ${#fehlt[@]} -gt 0 ]; then
  echo "Missing: ${fehlt[*]} (Debian: xvfb openbox xdotool imagemagick sqlite3)" >&2
  exit 1
fi
for programm in Lernquirl LernquirlFaellig; do
  [ -x "$programme/$programm" ] || { echo "No program $programme/$programm: build first" >&2; exit 1; }
done
# The dates and Qt's own dialogs follow the locale; without the German one the pictures would show another.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  echo "The locale de_DE.UTF-8 is missing (Debian: locales, then enable it in /etc/locale.gen and run locale-gen)" >&2
  exit 1
fi

tmp=$(mktemp -d /tmp/lernquirl-bilder.XXXXXX)
pids=()
aufraeumen() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap aufraeumen EXIT

export HOME=$tmp/home XDG_DATA_HOME=$tmp/daten XDG_CONFIG_HOME=$tmp/home/.config XDG_CACHE_HOME=$tmp/home/.cache
export XDG_RUNTIME_DIR=$tmp/laufzeit LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LANGUAGE=de
unset QT_QPA_PLATFORM SESSION_MANAGER
mkdir -p "$HOME" "$XDG_DATA_HOME/Lernquirl" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# --- the data: two users and about 300 entries in all six boxes, some of them due today ---------------------
datenbank=$XDG_DATA_HOME/Lernquirl/vokabeln.db
passwort=$(printf '%s' 'geheim' | md5sum | cut -d' ' -f1)
leer=$(printf '' | md5sum | cut -d' ' -f1)
{
  cat <<EOF
CREATE TABLE "Benutzer" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE, "Benutzer" VARCHAR, "Passwort" VARCHAR);
INSERT INTO "Benutzer" ("Benutzer", "Passwort") VALUES ('Anna', '$passwort'), ('Jürgen', '$leer');
CREATE TEMP TABLE woerter (Kategorie, Bekannt, Englisch, Franzoesisch, Spanisch);
INSERT INTO woerter VALUES
EOF
  # Kategorie|Bekannt|Englisch|Französisch|Spanisch
  sed -e "s/'/''/g" -e "s/^/('/" -e "s/|/', '/g" -e "s/\$/'),/" <<'EOF' | sed '$ s/,$/;/'
Essen|das Frühstück|the breakfast|le petit-déjeuner|el desayuno
Essen|das Brötchen|the bread roll|le petit pain|el panecillo
Essen|die Käsesorte|the kind of cheese|la sorte de fromage|el tipo de queso
Essen|der Löffel|the spoon|la cuillère|la cuchara
Essen|die Gabel|the fork|la fourchette|el tenedor
Essen|das Messer|the knife|le couteau|el cuchillo
Essen|der Apfel|the apple|la pomme|la manzana
Essen|die Birne|the pear|la poire|la pera
Essen|das Gemüse|the vegetables|les légumes|las verduras
Essen|die Möhre|the carrot|la carotte|la zanahoria
Essen|die Suppe|the soup|la soupe|la sopa
Essen|der Kuchen|the cake|le gâteau|el pastel
Essen|süß|sweet|sucré|dulce
Essen|sauer|sour|acide|ácido
Essen|die Rechnung|the bill|l'addition|la cuenta
Essen|das Getränk|the drink|la boisson|la bebida
Essen|die Nuss|the nut|la noix|la nuez
Essen|das Hähnchen|the chicken|le poulet|el pollo
Essen|der Zucker|the sugar|le sucre|el azúcar
Essen|die Küche|the kitchen|la cuisine|la cocina
Reisen|der Bahnhof|the railway station|la gare|la estación
Reisen|der Flughafen|the airport|l'aéroport|el aeropuerto
Reisen|die Fahrkarte|the ticket|le billet|el billete
Reisen|der Koffer|the suitcase|la valise|la maleta
Reisen|die Brücke|the bridge|le pont|el puente
Reisen|die Straße|the street|la rue|la calle
Reisen|die Grenze|the border|la frontière|la frontera
Reisen|die Übernachtung|the overnight stay|la nuitée|la pernoctación
Reisen|der Schlüssel|the key|la clé|la llave
Reisen|die Unterkunft|the accommodation|l'hébergement|el alojamiento
Reisen|die Abfahrt|the departure|le départ|la salida
Reisen|die Ankunft|the arrival|l'arrivée|la llegada
Reisen|die Verspätung|the delay|le retard|el retraso
Reisen|der Fahrplan|the timetable|l'horaire|el horario
Reisen|die Stadtführung|the guided city tour|la visite guidée|la visita guiada
Reisen|das Gepäck|the luggage|les bagages|el equipaje
Reisen|der Strand|the beach|la plage|la playa
Reisen|das Meer|the sea|la mer|el mar
Reisen|die Insel|the island|l'île|la isla
Reisen|der Reisepass|the passport|le passeport|el pasaporte
Tiere|der Hund|the dog|le chien|el perro
Tiere|die Katze|the cat|le chat|el gato
Tiere|das Pferd|the horse|le cheval|el caballo
Tiere|der Vogel|the bird|l'oiseau|el pájaro
Tiere|die Maus|the mouse|la souris|el ratón
Tiere|der Bär|the bear|l'ours|el oso
Tiere|der Löwe|the lion|le lion|el león
Tiere|das Schwein|the pig|le cochon|el cerdo
Tiere|die Kuh|the cow|la vache|la vaca
Tiere|der Fuchs|the fox|le renard|el zorro
Tiere|das Eichhörnchen|the squirrel|l'écureuil|la ardilla
Tiere|die Schildkröte|the tortoise|la tortue|la tortuga
Tiere|der Frosch|the frog|la grenouille|la rana
Tiere|die Möwe|the seagull|la mouette|la gaviota
Tiere|der Schmetterling|the butterfly|le papillon|la mariposa
Tiere|die Biene|the bee|l'abeille|la abeja
Tiere|der Wal|the whale|la baleine|la ballena
Tiere|das Schaf|the sheep|le mouton|la oveja
Tiere|die Ente|the duck|le canard|el pato
Tiere|der Igel|the hedgehog|le hérisson|el erizo
Verben|gehen|to go|aller|ir
Verben|kommen|to come|venir|venir
Verben|sprechen|to speak|parler|hablar
Verben|hören|to hear|entendre|oír
Verben|schreiben|to write|écrire|escribir
Verben|lesen|to read|lire|leer
Verben|öffnen|to open|ouvrir|abrir
Verben|schließen|to close|fermer|cerrar
Verben|verstehen|to understand|comprendre|entender
Verben|vergessen|to forget|oublier|olvidar
Verben|wählen|to choose|choisir|elegir
Verben|zählen|to count|compter|contar
Verben|müssen|to have to|devoir|tener que
Verben|können|to be able to|pouvoir|poder
Verben|wünschen|to wish|souhaiter|desear
Verben|üben|to practise|s'exercer|practicar
Verben|grüßen|to greet|saluer|saludar
Verben|träumen|to dream|rêver|soñar
Verben|lächeln|to smile|sourire|sonreír
Verben|erklären|to explain|expliquer|explicar
Alltag|die Wohnung|the flat|l'appartement|el piso
Alltag|der Schrank|the cupboard|l'armoire|el armario
Alltag|das Fenster|the window|la fenêtre|la ventana
Alltag|die Tür|the door|la porte|la puerta
Alltag|der Stuhl|the chair|la chaise|la silla
Alltag|die Uhr|the clock|l'horloge|el reloj
Alltag|das Geschäft|the shop|le magasin|la tienda
Alltag|die Größe|the size|la taille|la talla
Alltag|der Regenschirm|the umbrella|le parapluie|el paraguas
Alltag|die Tüte|the bag|le sac|la bolsa
Alltag|das Geld|the money|l'argent|el dinero
Alltag|die Brille|the glasses|les lunettes|las gafas
Alltag|der Müll|the rubbish|les ordures|la basura
Alltag|die Nachbarin|the neighbour|la voisine|la vecina
Alltag|die Glühbirne|the light bulb|l'ampoule|la bombilla
Alltag|der Führerschein|the driving licence|le permis de conduire|el carné de conducir
Alltag|die Gebühr|the fee|les frais|la tasa
Alltag|das Geschenk|the present|le cadeau|el regalo
Alltag|die Überraschung|the surprise|la surprise|la sorpresa
Alltag|gemütlich|cosy|confortable|acogedor
EOF
  cat <<'EOF'
CREATE TABLE "vok_Anna" ("VokNr" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "Fach" VARCHAR, "Kategorie" VARCHAR, "Bekannt" VARCHAR, "Fremd" VARCHAR, "Kartei" INTEGER, "Erstellungsdatum" DOUBLE, "Abfragedatum" DOUBLE);
CREATE TABLE "vok_Jürgen" ("VokNr" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "Fach" VARCHAR, "Kategorie" VARCHAR, "Bekannt" VARCHAR, "Fremd" VARCHAR, "Kartei" INTEGER, "Erstellungsdatum" DOUBLE, "Abfragedatum" DOUBLE);
CREATE TEMP TABLE heute AS
  SELECT CAST(julianday(date('now', 'localtime')) - julianday('1899-12-30') AS INTEGER) AS Tag;
CREATE TEMP TABLE alle AS
  SELECT 'Englisch' AS Fach, Kategorie, Bekannt, Englisch AS Fremd, rowid AS n FROM woerter
  UNION ALL SELECT 'Französisch', Kategorie, Bekannt, Franzoesisch, rowid + 100 FROM woerter
  UNION ALL SELECT 'Spanisch', Kategorie, Bekannt, Spanisch, rowid + 200 FROM woerter;
-- Boxes spread over all six; box 1 comes back the same day, the others after 3, 10, 30 or 90 days, and
-- every seventh entry below box 6 is due today.
INSERT INTO "vok_Anna" ("Fach", "Kategorie", "Bekannt", "Fremd", "Kartei", "Erstellungsdatum", "Abfragedatum")
  SELECT Fach, Kategorie, Bekannt, Fremd, k, Tag - 120 + n % 97,
         CASE WHEN k < 6 AND n % 7 = 0 THEN Tag - n % 4
              ELSE Tag + CASE k WHEN 1 THEN 1 WHEN 2 THEN 3 WHEN 3 THEN 10 WHEN 4 THEN 30 ELSE 90 END - n % 3 END
  FROM (SELECT *, 1 + (n * 7 + n / 13) % 6 AS k FROM alle), heute ORDER BY n;
INSERT INTO "vok_Jürgen" ("Fach", "Kategorie", "Bekannt", "Fremd", "Kartei", "Erstellungsdatum", "Abfragedatum")
  SELECT 'Englisch', Kategorie, Bekannt, Englisch, 1, Tag - 2, Tag FROM woerter, heute WHERE woerter.rowid % 9 = 1;-- Anna's judgements of the last 70 days for the progress window, a few days left out.
CREATE TABLE "Verlauf" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "Benutzer" INTEGER, "VokNr" INTEGER, "Zeitpunkt" DOUBLE, "Richtig" INTEGER, "KarteiVorher" INTEGER, "KarteiNachher" INTEGER, "Modus" INTEGER);
WITH RECURSIVE d(t) AS (SELECT 1 UNION ALL SELECT t + 1 FROM d WHERE t < 70),
     r(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM r WHERE j < 40)
INSERT INTO "Verlauf" ("Benutzer", "VokNr", "Zeitpunkt", "Richtig", "KarteiVorher", "KarteiNachher", "Modus")
  SELECT 1, j, Tag - t + 0.3 + j / 100.0, (t * 3 + j * 7) % 10 < 6 + t % 4 AND j % 11 <> 0, 1 + (t + j) % 6, 1, 0
  FROM d, r, heute WHERE j <= 6 + (t * 7) % 29 AND t NOT IN (15, 31, 32);
EOF
} | sqlite3 "$datenbank"

# A CSV file as the export writes it (separator ";", CR LF), with dates separated by "-" as the import's
# "(Standard)" expects.
csv=$tmp/Dänisch.csv
printf '%s\r\n' \
  'Dänisch;Essen;das Frühstück;morgenmad;1;02-03-2024;02-03-2024' \
  'Dänisch;Essen;der Käse;ost;2;02-03-2024;05-03-2024' \
  'Dänisch;Reisen;die Brücke;bro;1;04-03-2024;04-03-2024' \
  'Dänisch;Reisen;"der Zug; die Bahn";tog;3;04-03-2024;14-03-2024' \
  'Dänisch;Tiere;das Eichhörnchen;egern;1;05-03-2024;05-03-2024' \
  'Dänisch;Tiere;die Möwe;måge;4;05-03-2024;04-04-2024' \
  'Dänisch;Verben;grüßen;hilse;1;06-03-2024;06-03-2024' >"$csv"

# --- the display ---------------------------------------------------------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/anzeige" >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$tmp/anzeige" ] && break; sleep 0.1; done
anzeige=$(head -n1 "$tmp/anzeige")
[ -n "$anzeige" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$anzeige
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
pids+=($!)
sleep 1

# The visible window of that exact title, at least as wide as asked (the two "Abfrage" windows).
fenster() {
  local titel=$1 mindestens=${2:-0} id breite beste="" besteBreite
  for _ in $(seq 100); do
    besteBreite=$mindestens
    for id in $(xdotool search --onlyvisible --name "^${titel}\$" 2>/dev/null); do
      breite=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
      if [ "${breite:-0}" -ge "$besteBreite" ]; then beste=$id besteBreite=$breite; fi
    done
    [ -n "$beste" ] && { sleep 0.6; echo "$beste"; return; }
    sleep 0.2
  done
  echo "No window \"$titel\" appeared" >&2
  exit 1
}
klick() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.4; }
# xdotool types a character that the keyboard lacks (the umlauts) by binding it to a spare key for the
# moment; a short delay lets Qt read the new binding before it is taken back, else the character is lost.
tippen() { xdotool type --delay 150 "$1"; sleep 0.2; }
taste() { xdotool key "$@"; sleep 0.3; }
foto() {
  sleep 0.5
  import -frame -window "$1" "$ziel/$2.png"
  echo "docs/bilder/$2.png"
}

mkdir -p "$ziel"

# --- the trainer ---------------------------------------------------------------------------------------------
"$programme/Lernquirl" >"$tmp/lernquirl.log" 2>&1 &
trainer=$!
pids+=("$trainer")

w=$(fenster 'Lernquirl - Benutzer wählen')
klick "$w" 180 85
taste ctrl+a
tippen 'Anna'
taste Tab
tippen 'geheim'
foto "$w" anmeldung
taste Return

haupt=$(fenster 'Lernquirl II')
foto "$haupt" hauptfenster

klick "$haupt" 248 132 # Eingabe
w=$(fenster 'Eingabe')
tippen 'Französisch'
taste Tab
tippen 'Alltag'
taste Tab
tippen 'der Geldbeutel'
taste Tab
tippen 'le porte-monnaie'
taste Tab Return # Speichern
tippen 'die Bücherei'
taste Tab
tippen 'la bibliothèque'
foto "$w" eingabe
klick "$w" 676 332 # <= Zurück

klick "$haupt" 248 84 # Abfrage
w=$(fenster 'Abfrage')
klick "$w" 238 194 # Weiter =>
w=$(fenster 'Abfrage' 800)
tippen 'keine Ahnung'
taste Tab Return # reveals the answer
foto "$w" abfrage
klick "$w" 143 388 # <= Zurück

klick "$haupt" 248 236 # Verwaltung
w=$(fenster 'Verwaltung')
klick "$w" 300 200
foto "$w" verwaltung
klick "$w" 807 479 # <= Zurück

klick "$haupt" 124 284 # Statistik
w=$(fenster 'Statistik')
foto "$w" statistik
klick "$w" 104 308 # Lernverlauf
l=$(fenster 'Lernverlauf')
foto "$l" lernverlauf
taste Escape
klick "$w" 308 308 # <= Zurück

klick "$haupt" 124 332 # Import
w=$(fenster 'Importieren')
klick "$w" 300 66
tippen "$csv"
foto "$w" import
klick "$w" 478 483 # Vorschau
v=$(fenster 'Importieren - Vorschau')
foto "$v" import-vorschau
klick "$v" 374 301 # Schließen
klick "$w" 68 483 # <= Zurück

# Closing the main window ends the trainer the way a user does.
xdotool windowactivate --sync "$haupt" 2>/dev/null || klick "$haupt" 250 20
taste alt+F4
for _ in $(seq 50); do kill -0 "$trainer" 2>/dev/null || break; sleep 0.2; done
# The entry saved in the entry window shows whether the typing, umlauts and all, arrived as typed.
gespeichert=$(sqlite3 "$datenbank" "SELECT count(*) FROM \"vok_Anna\" WHERE Fach = 'Französisch' AND
  Kategorie = 'Alltag' AND Bekannt = 'der Geldbeutel' AND Fremd = 'le porte-monnaie'")
if [ "$gespeichert" != 1 ]; then
  echo "The entry typed into the entry window was not stored as typed; run the script again" >&2
  exit 1
fi

# --- the reminder --------------------------------------------------------------------------------------------
"$programme/LernquirlFaellig" >"$tmp/erinnerung.log" 2>&1 &
erinnerung=$!
pids+=("$erinnerung")
w=$(fenster 'Lernquirl - Fällige Vokabeln')
foto "$w" erinnerung
klick "$w" 76 212 # Beenden
for _ in $(seq 50); do kill -0 "$erinnerung" 2>/dev/null || break; sleep 0.2; done

# The pictures are part of the repository: keep them small.
for bild in "$ziel"/*.png; do
  convert "$bild" -strip -define png:compression-level=9 "$bild"
done
