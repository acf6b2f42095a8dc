// SPDX-License-Identifier: GPL-3.0-or-later
// Every limit of the store and the file formats, once, with the reason for its value beside it: how long a
// text or a file may be, when a read is split or capped, how long a statement waits for another program,
// and how often backups are made and how many are kept. Where one limit rests on another, a static_assert
// says so. The units take their limits from here; figures that only tune speed (cache sizes, buffers, how
// many keys go into one statement) stay in their units. Plain C++: no Qt, no SQLite.
#pragma once

#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace uGrenzen {

// --- Texts and files

// A stored text (subject, category, both sides, user name, password digest) holds at most so many bytes,
// as the database's format has it; a longer one is cut at the last whole UTF-8 character within it.
inline constexpr std::size_t MaxTextBytes = 255;
static_assert(MaxTextBytes >= 32, "the password's MD5 digest, 32 hex digits, is stored uncut");

// A settings file larger than this is refused unread: a real one holds a few hundred bytes, and a name
// that points to an endless source must not fill the memory.
inline constexpr std::size_t MaxEinstellungsBytes = 1024 * 1024;

// A CSV file larger than this (2 GiB less a byte) is refused before it is read: its rows are counted in
// an int, and each row takes at least one byte.
inline constexpr std::uintmax_t MaxCsvDateiBytes = (std::uintmax_t{1} << 31) - 1;
static_assert(MaxCsvDateiBytes <= INT_MAX, "every row of a file that is read has a number");
// A CSV file is read in pieces of this size, and its rows are read again in blocks of about this size: the
// import of a file of a million rows holds one block, not the file's cells (70 MB) beside its bytes.
inline constexpr std::size_t CsvLeseBytes = 1024 * 1024;

// A cell of more bytes is no whole number, whatever it holds: the usual integer conversion refuses it,
// and no number of 32 bits needs so many digits.
inline constexpr std::size_t MaxGanzzahlZellenBytes = 255;

// So many rows with dates tell the import the date separator well enough; a file of a million rows needs
// no more.
inline constexpr int DatumsProbeZeilen = 1000;
// So many of the first rows tell the import the field separator: the one that gives most of them the same
// number of cells. Each row is read once for each separator on offer.
inline constexpr int TrennerProbeZeilen = 1000;

// A sample line of the import window shows so much of a row and ends in "…" where the row goes on: one
// line of 50 MB would keep the text box busy for many seconds and take gigabytes.
inline constexpr std::size_t ImportBeispielBytes = 10000;

// A right text's alternative with more parts in parentheses than this allows only the forms with all of
// them and with none: each part doubles the forms, and each form is compared with every answer.
inline constexpr std::size_t MaxKlammerTeile = 4;

// A new CSV file is written under a name of its own beside the old one: so many names are tried.
inline constexpr int CsvNamensVersuche = 100;

// --- Waiting for another program

// The busy timeout: how long a statement waits for the other program's lock before it fails, unless the
// opener says otherwise. Long enough for the other program's short reads and writes.
inline constexpr int StandardWartezeitMs = 5000;
// A part of a read in parts that meets the lock of another program's write gives way quickly, and the
// caller reads alone: that write waits for the caller's own lock, so waiting for it only puts off both.
inline constexpr int TeilWartezeitMs = 200;
static_assert(TeilWartezeitMs < StandardWartezeitMs,
              "the parts give way before the write they meet gives up waiting for the caller's lock");
// A program that writes the settings waits so long for another one that writes them: a read, a merge and
// a write with its sync take milliseconds, seconds on a busy disk. After that it gives up with an error
// rather than write over what the other one may still change.
inline constexpr std::chrono::seconds EinstellungsWartezeit{5};

// --- Reading in parts and the management grid

// Tables with fewer keys are read in one piece: there the threads would cost more than they save.
inline constexpr int64_t TeileAbSchluesseln = 50000;
// Beyond this many parts the threads wait for the file more than they read.
inline constexpr std::size_t MaxTeile = 8;
// The allocator's arenas. Each thread that reads a part would otherwise get an arena of its own and keep
// what it once held: at a million entries on 15 cores the import then peaked at 203 MB, with four arenas at
// 150 MB and the reads in parts as fast.
inline constexpr int MallocArenen = 4;

// A table with more pairs of subject and category than this is read faster by one pass over the table
// than by walking its index pair by pair.
inline constexpr std::size_t HoechstensPaare = 10000;

// How long a search may walk the index of the order for its first page before it reads the table once
// instead: a search that finds much is quick along the index, one that finds little would check the whole
// table row by row in the order of the index.
inline constexpr std::chrono::milliseconds IndexSuchzeit{20};

// The rows of the grid read at once: more than the tallest window shows.
inline constexpr int64_t AnsichtSeitenlaenge = 64;
// The first rows that one pass of a search or of an order no index serves keeps; beyond this row a page
// reads every key once rather than skipping ever more rows for each page.
inline constexpr int64_t AnsichtTiefe = 16 * AnsichtSeitenlaenge;
// The rows one part of such a pass keeps: one more than the pass keeps in all, so that a part which
// reaches it tells that it left rows out and its count is not the whole.
inline constexpr int64_t ZeilenJeTeil = AnsichtTiefe + 1;
// A bulk change of at least so many rows, and of at least a quarter of the table, drops the indexes that
// hold the changed column and makes them anew after the write, in the same transaction: building an index
// once costs less than moving that many of its entries one by one (a box set on all of a million rows
// takes 1.9 s so against 4.1 s with the three indexes kept up, and 1.4 s with none).
inline constexpr int64_t IndexNeuAbZeilen = 10000;

// --- Backups

// Before a change in the management window a backup is made only when the newest one is older than this:
// a user who changes row after row gets one backup, not one per change.
inline constexpr std::chrono::minutes VerwaltungsAbstand{10};
// The rotation keeps the newest so many backups made before a change, whatever their age: each is the
// state before a change the user may want to undo.
inline constexpr std::size_t BehalteneVorAenderung = 10;
// Of the rest it keeps one a day for so many days (today among them) ...
inline constexpr int BehalteneTage = 7;
// ... and one a week for so many calendar weeks (this one among them).
inline constexpr int BehalteneWochen = 4;

// How long a copy waits for the lock of a program that writes the database before it fails.
inline constexpr std::chrono::seconds SicherungsWartezeit{5};
// After so many restarts (the source keeps changing) the rest is copied in one step under one read lock.
inline constexpr int MaxNeustarts = 3;
// A file under a temporary name that has not changed for so long was left by a killed copy.
inline constexpr std::chrono::minutes VerwaisteKopie{10};
static_assert(VerwaisteKopie > SicherungsWartezeit, "a copy that waits for a lock is not taken for dead");
// A backup's name is its time; where that is taken, it moves on by a second, at most for an hour.
inline constexpr int NamensSekunden = 3600;

// --- Printing

// A print preview shows at most so many pages: it keeps every page it shows in memory and draws them on the
// windows' thread, and a list of 100 000 entries would take thousands. The print itself has no limit.
inline constexpr int VorschauSeiten = 50;

// --- Files handed to a running trainer

// A message from another trainer holds one path, at most the system's longest (PATH_MAX) with its line
// end: a longer one is no path, and the receiver stops reading rather than fill its memory.
inline constexpr std::size_t UebergabeBytes = 4096 + 1;
// How long a trainer started with a file waits for the running one to answer before it starts on its own:
// a running trainer answers from its event loop within milliseconds, even under a modal window.
inline constexpr std::chrono::milliseconds UebergabeWartezeit{3000};

// --- Intervals from the history

// A box with fewer answers suggests no interval: with 30 answers the share right is known to about
// +-10 points, which moves a suggestion by a third; fewer would move it by half or more.
inline constexpr int MinPruefAntworten = 30;
// Two judgements of one entry within a minute are one sitting: the clock's seconds and the review's repeat
// pass say nothing finer about forgetting, and the curve needs a time above 0.
inline constexpr double MinPruefTage = 1.0 / (24 * 60);
// A suggestion is at most so many times the longest time the box's answers saw: beyond that the fitted
// curve is a guess, and a box that was always right grows by doubling from one check to the next.
inline constexpr int VorschlagHoechstensMal = 2;
// ... and never above ten years, which the settings' whole days hold with room to spare.
inline constexpr int32_t MaxVorschlagTage = 3650;
// The share right an interval is sought for, in percent: below 80 the learner forgets one word in five,
// above 95 the intervals grow so short that the boxes lose their point.
inline constexpr int MinZielProzent = 80;
inline constexpr int MaxZielProzent = 95;
inline constexpr int StandardZielProzent = 90;
static_assert(MinZielProzent <= StandardZielProzent && StandardZielProzent <= MaxZielProzent);

// The hard words: the entries with the most wrong answers in the last days of the progress window, so many
// at most (one screenful of the list, and a review one sitting can take), and only those wrong this often
// (one or two misses are the usual share of a box, not a word that keeps failing).
inline constexpr int MaxSchwierige = 20;
inline constexpr int MinSchwierigFalsch = 3;

} // namespace uGrenzen
