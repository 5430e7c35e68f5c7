#include "Datendatei.h"

#include "DatendateiIntern.h"

#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace kapsolin {

namespace {

using intern::AnzahlSchluessel;

constexpr std::string_view IniName = "Kapsolin.ini";
constexpr char StrgZ = '\x1A';

// A key is at most 13 bytes ("LetztesDatum=", "Medikament10="); kept as a fixed array so the
// whole key table can be built at compile time.
constexpr std::size_t MaxSchluesselLaenge = 13;

struct Schluessel {
    std::array<char, MaxSchluesselLaenge> zeichen{};
    std::size_t laenge = 0;

    constexpr void Anhaengen(char z) { zeichen[laenge++] = z; }
    constexpr void Anhaengen(std::string_view text) {
        for (const char z : text) {
            Anhaengen(z);
        }
    }
    constexpr std::string_view Text() const { return {zeichen.data(), laenge}; }
};

// Index of a row's key: 0 is "LetztesDatum=", then Medikament, Einnahme, Vorrat of row 1, 2, ...
constexpr int SchluesselIndex(int zeile, int feld) {
    return 1 + 3 * zeile + feld;
}

constexpr std::array<Schluessel, AnzahlSchluessel> SchluesselListe = [] {
    std::array<Schluessel, AnzahlSchluessel> liste{};
    liste[0].Anhaengen("LetztesDatum=");
    constexpr std::array<std::string_view, 3> Felder{"Medikament", "Einnahme", "Vorrat"};
    for (int zeile = 0; zeile < AnzahlZeilen; ++zeile) {
        const int nummer = zeile + 1;
        for (int feld = 0; feld < 3; ++feld) {
            Schluessel& s = liste[SchluesselIndex(zeile, feld)];
            s.Anhaengen(Felder[feld]);
            if (nummer >= 10) {
                s.Anhaengen(static_cast<char>('0' + nummer / 10));
            }
            s.Anhaengen(static_cast<char>('0' + nummer % 10));
            s.Anhaengen('=');
        }
    }
    return liste;
}();

// Lets the reader decide the key of a line byte by byte, also across block boundaries: at
// position p, byte b keeps exactly the candidate keys in Passend[p][b]. No key contains a line-end
// byte, so a line end drops all candidates.
struct Schluesseltabelle {
    std::array<std::array<std::uint32_t, 256>, MaxSchluesselLaenge> passend{};
    // Keys that are complete after p + 1 bytes.
    std::array<std::uint32_t, MaxSchluesselLaenge> vollstaendigNach{};
};

constexpr Schluesseltabelle Tabelle = [] {
    Schluesseltabelle tabelle{};
    for (int k = 0; k < AnzahlSchluessel; ++k) {
        const std::string_view text = SchluesselListe[k].Text();
        const std::uint32_t bit = std::uint32_t{1} << k;
        for (std::size_t p = 0; p < text.size(); ++p) {
            tabelle.passend[p][static_cast<unsigned char>(text[p])] |= bit;
        }
        tabelle.vollstaendigNach[text.size() - 1] |= bit;
    }
    return tabelle;
}();

std::string& Ziel(GespeicherteWerte& werte, int schluessel) {
    if (schluessel == 0) {
        return werte.LetztesDatum;
    }
    GespeicherteZeile& zeile = werte.Zeilen[(schluessel - 1) / 3];
    switch ((schluessel - 1) % 3) {
    case 0:
        return zeile.Medikament;
    case 1:
        return zeile.Einnahme;
    default:
        return zeile.Vorrat;
    }
}

constexpr bool IstZeilenende(char zeichen) {
    return zeichen == '\n' || zeichen == '\r' || zeichen == StrgZ;
}

// First '\n', '\r' or Ctrl-Z in [p, ende), or ende. One pass for all three bytes: searching each
// with memchr would scan every line of a CR LF file twice.
const char* ZeilenendeSuchen(const char* p, const char* ende) {
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i strgZ = _mm_set1_epi8(StrgZ);
    for (; ende - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i treffer =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)),
                         _mm_cmpeq_epi8(bytes, strgZ));
        const auto maske = static_cast<unsigned>(_mm_movemask_epi8(treffer));
        if (maske != 0) {
            return p + std::countr_zero(maske);
        }
    }
#endif
    // The last bytes of a block, or all of them without SSE2.
    return std::find_if(p, ende, IstZeilenende);
}

#ifdef _WIN32
constexpr std::string_view PfadTrenner = "/\\:";
#else
constexpr std::string_view PfadTrenner = "/";
#endif

// Length of the folder part of a path, its last separator included.
std::size_t OrdnerLaenge(std::string_view pfad) {
    const std::size_t trenner = pfad.find_last_of(PfadTrenner);
    return trenner == std::string_view::npos ? 0 : trenner + 1;
}

// The bytes are taken as UTF-8, so a non-ASCII folder also opens on Windows.
std::filesystem::path PfadAusUtf8(const std::string& pfad) {
    return {std::u8string_view(reinterpret_cast<const char8_t*>(pfad.data()), pfad.size())};
}

std::string Systemfehler(int fehler) {
    return fehler != 0 ? std::generic_category().message(fehler) : "unbekannte Ursache";
}

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

struct DateiSchliessen {
    void operator()(std::FILE* datei) const { std::fclose(datei); }
};

std::FILE* ZumLesenOeffnen(const std::filesystem::path& pfad) {
#ifdef _WIN32
    return _wfopen(pfad.c_str(), L"rb");
#else
    return std::fopen(pfad.c_str(), "rb");
#endif
}

} // namespace

std::string IniPfadAus(std::string_view programmPfad) {
    std::string pfad(programmPfad.substr(0, OrdnerLaenge(programmPfad)));
    pfad += IniName;
    return pfad;
}

namespace intern {

bool Zeilenleser::Verarbeite(std::string_view block) {
    if (zustand_ == Zustand::Ende) {
        return false;
    }
    const char* p = block.data();
    const char* const ende = p + block.size();
    // CR LF needs no pairing: the empty "line" between CR and LF matches no key, so it counts
    // like the single line end it is, also when a block boundary falls between the two.
    while (p != ende) {
        if (zustand_ == Zustand::Schluessel) {
            // A key is decided byte by byte; a byte that ends all candidates stays unread, as it
            // may be the line end itself.
            while (true) {
                kandidaten_ &= Tabelle.passend[schluesselPos_][static_cast<unsigned char>(*p)];
                if (kandidaten_ == 0) {
                    zustand_ = Zustand::Ueberspringen;
                    break;
                }
                ++p;
                if ((kandidaten_ & Tabelle.vollstaendigNach[schluesselPos_++]) != 0) {
                    // No key is a prefix of another, so a complete key is the only candidate.
                    zustand_ = Zustand::Wert;
                    ziel_ = &Ziel(werte_, std::countr_zero(kandidaten_));
                    wert_.clear();
                    break;
                }
                if (p == ende) {
                    return true;
                }
            }
        }
        const char* zeilenEnde = ZeilenendeSuchen(p, ende);
        if (zustand_ == Zustand::Wert) {
            wert_.append(p, zeilenEnde);
        }
        if (zeilenEnde == ende) {
            break;
        }
        ZeilenEnde(*zeilenEnde);
        if (zustand_ == Zustand::Ende) {
            return false;
        }
        p = zeilenEnde + 1;
    }
    return true;
}

void Zeilenleser::Abschliessen() {
    if (zustand_ != Zustand::Ende) {
        ZeilenEnde(StrgZ);
    }
}

void Zeilenleser::ZeilenEnde(char zeichen) {
    if (zustand_ == Zustand::Wert) {
        // Set only now: a line cut off by a read error must not set anything.
        ziel_->swap(wert_);
    }
    zustand_ = zeichen == StrgZ ? Zustand::Ende : Zustand::Schluessel;
    kandidaten_ = AlleSchluessel;
    schluesselPos_ = 0;
}

LadeErgebnis BlockweiseLesen(const std::string& pfad,
                             const std::function<bool(std::string_view)>& verarbeite) {
    const std::string name = pfad.substr(OrdnerLaenge(pfad));
    const std::filesystem::path dateiPfad = PfadAusUtf8(pfad);

    errno = 0;
    const std::unique_ptr<std::FILE, DateiSchliessen> datei(ZumLesenOeffnen(dateiPfad));
    if (!datei) {
        const int fehler = errno;
        // Linux opens a folder and fails only at the read (EISDIR, reported below); where the
        // open itself refuses a folder, it must not look like a missing file either.
        std::error_code ignoriert;
        if (std::filesystem::is_directory(dateiPfad, ignoriert)) {
            return {LadeStatus::Lesefehler, name + " ist ein Ordner und kann nicht gelesen werden"};
        }
        return {LadeStatus::NichtGeoeffnet,
                name + " konnte nicht geöffnet werden: " + Systemfehler(fehler)};
    }

    const auto puffer = std::make_unique_for_overwrite<char[]>(LeseBlockGroesse);
    while (true) {
        errno = 0;
        const std::size_t gelesen = std::fread(puffer.get(), 1, LeseBlockGroesse, datei.get());
        const int fehler = errno;
        if (gelesen > 0 && !verarbeite(std::string_view(puffer.get(), gelesen))) {
            break;
        }
        if (gelesen < LeseBlockGroesse) {
            if (std::ferror(datei.get()) != 0) {
                return {LadeStatus::Lesefehler,
                        name + " konnte nicht gelesen werden: " + Systemfehler(fehler)};
            }
            break;
        }
    }
    return {LadeStatus::Gelesen, {}};
}

} // namespace intern

LadeErgebnis DatenLaden(const std::string& iniPfad, GespeicherteWerte& werte) {
    intern::Zeilenleser leser(werte);
    LadeErgebnis ergebnis = intern::BlockweiseLesen(
        iniPfad, [&leser](std::string_view block) { return leser.Verarbeite(block); });
    if (ergebnis.Status == LadeStatus::Gelesen) {
        leser.Abschliessen();
    }
    return ergebnis;
}

std::string Dateiinhalt(const GespeicherteWerte& werte, std::string_view heuteText) {
    std::string inhalt;
    const auto zeileAnhaengen = [&inhalt](int schluessel, std::string_view wert) {
        inhalt += SchluesselListe[schluessel].Text();
        inhalt += wert;
        inhalt += "\r\n";
    };
    zeileAnhaengen(0, heuteText);
    for (int zeile = 0; zeile < AnzahlZeilen; ++zeile) {
        const GespeicherteZeile& werteZeile = werte.Zeilen[zeile];
        // A row without a name is an unused row: its dose and stock are not kept.
        if (werteZeile.Medikament.empty()) {
            continue;
        }
        zeileAnhaengen(SchluesselIndex(zeile, 0), werteZeile.Medikament);
        zeileAnhaengen(SchluesselIndex(zeile, 1), werteZeile.Einnahme);
        zeileAnhaengen(SchluesselIndex(zeile, 2), werteZeile.Vorrat);
    }
    return inhalt;
}

SpeicherErgebnis DatenSpeichern(const std::string& iniPfad, const GespeicherteWerte& werte,
                                std::string_view heuteText) {
    const std::string inhalt = Dateiinhalt(werte, heuteText);
    const auto groesse = static_cast<qint64>(inhalt.size());

    QSaveFile datei(QString::fromUtf8(iniPfad.data(), static_cast<qsizetype>(iniPfad.size())));
    // No QIODevice::Text: the CR LF line ends are already in the bytes. Unbuffered, so a failed
    // write shows at write() and not only at commit().
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return {false, "Die Datei kann nicht angelegt werden: " + Utf8(datei.errorString())};
    }
    // A short count is no error yet: writing the rest either goes on or fails with the cause
    // (a full disk reports itself only on the next write).
    for (qint64 geschrieben = 0; geschrieben < groesse;) {
        const qint64 anzahl = datei.write(inhalt.data() + geschrieben, groesse - geschrieben);
        if (anzahl <= 0) {
            std::string grund = "Schreibfehler: " + Utf8(datei.errorString());
            // With writing cancelled, commit() only discards the temporary file.
            datei.cancelWriting();
            datei.commit();
            return {false, std::move(grund)};
        }
        geschrieben += anzahl;
    }
    // commit() flushes to disk, then renames over the target; on failure it removes the
    // temporary file.
    if (!datei.commit()) {
        const char* art = datei.error() == QFileDevice::RenameError
                              ? "Die Datei kann nicht ersetzt werden: "
                              : "Schreibfehler: ";
        return {false, art + Utf8(datei.errorString())};
    }
    return {true, {}};
}

} // namespace kapsolin
