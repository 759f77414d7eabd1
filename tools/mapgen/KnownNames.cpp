// The names players know, where the data's subdivision names are not them: whole islands and
// constituent countries by their own names, the English forms of well-known provinces, and the
// data's abbreviations and odd spellings. Keyed by nation and the name the rules gave.
#include <set>

#include "mapgen.h"

namespace mapgen {

namespace {

// Turns the name the rules gave a region into the one to print, and tracks which hand-written
// replacements were used. A nation and given name that match a table row take that row's known
// name; any other name has its marks cleaned and may gain a suffix. Each match stores the row's
// index in a set that lasts as long as the program, and the report of unmatched rows reads that
// set, so it means something only after the last region is named.
struct KnownName {
    const char* nation;
    // Needs the data's own spelling, accents and apostrophes included, because the lookup compares
    // bytes and runs before any marks are cleaned.
    const char* given;
    // Returned untouched, with neither the mark cleaning nor the " Province" suffix applied, so it
    // must be written just as it should appear.
    const char* known;
};

// The first row whose nation and given name both match wins; a second row with the same pair would
// never be reached and would be listed as unused. Results are not looked up again: Japan's
// "Yamagata" becomes "Niigata" and stays so.
const KnownName kKnownNames[] = {
    // Great Britain: its constituent countries and the English regions
    {"Great Britain", "Highland", "Highlands and Islands"},
    {"Great Britain", "Moray", "Eastern Scotland"},
    {"Great Britain", "Argyll and Bute", "Western Scotland"},
    {"Great Britain", "Cumbria", "Northern England"},
    {"Great Britain", "Fermanagh", "Northern Ireland"},
    {"Great Britain", "Lincolnshire", "Yorkshire and the Humber"},
    {"Great Britain", "Herefordshire", "West Midlands"},
    {"Great Britain", "Powys", "Wales"},
    {"Great Britain", "Devon", "South West England"},
    {"Great Britain", "Norfolk", "South East England"},
    {"New Zealand", "Waikato", "North Island"},
    {"New Zealand", "Otago", "South Island"},
    {"France", "Haute-Corse", "Corsica"},
    {"France", "Ille-et-Vilaine", "Brittany"},
    {"France", "Mayenne", "Normandy"},
    {"France", "Gironde", "Aquitaine"},
    {"Italy", "Turin", "Piedmont"},
    {"Italy", "Matera", "Apulia"},
    {"Italy", "Sassari", "Sardinia"},
    {"Italy", "Caltanissetta", "Sicily"},
    {"Italy", "Bozen", "Bolzano"},
    {"Spain", "Principado de Asturias", "Asturias"},
    {"Greece", "Kriti", "Crete"},
    {"Greece", "Peloponnisos", "Peloponnese"},
    {"Greece", "Anatoliki Makedonia kai Thraki", "East Macedonia and Thrace"},
    {"Greece", "Kentriki Makedonia", "Central Macedonia"},
    {"Greece", "Dytiki Makedonia", "West Macedonia"},
    {"Greece", "Thessalia", "Thessaly"},
    {"Greece", "Stereá Elláda", "Central Greece"},
    {"Greece", "Dytiki Ellada", "Western Greece"},
    {"Germany", "Niedersachsen", "Lower Saxony"},
    {"Germany", "Sachsen-Anhalt", "Saxony-Anhalt"},
    {"Germany", "Sachsen", "Saxony"},
    {"Germany", "Nordrhein-Westfalen", "North Rhine-Westphalia"},
    {"Germany", "Thüringen", "Thuringia"},
    {"Germany", "Hessen", "Hesse"},
    {"Germany", "Bayern", "Bavaria"},
    {"Sweden", "Orebro", "Örebro"},
    {"Japan", "Fukushima", "Tohoku"},
    {"Japan", "Yamagata", "Niigata"},
    {"Japan", "Nagano", "Chubu"},
    {"Japan", "Hyōgo", "Chugoku-Shikoku"},
    {"Japan", "Kagoshima", "Kyushu"},
    // Russia: its islands, the regions of Moscow and St Petersburg, the data's odd spellings
    {"Russia", "Northern Russia", "Severnaya Zemlya"},
    {"Russia", "North-Western Russia", "Novaya Zemlya"},
    {"Russia", "Chukchi Autonomous Okrug", "Chukotka"},
    {"Russia", "Maga Buryatdan", "Magadan"},
    {"Russia", "Murmansk", "Leningrad"},
    {"Russia", "Novgorod", "Moscow"},
    {"Russia", "Arkhangel'sk", "Arkhangelsk"},
    {"Ukraine", "Kiev", "Kyiv"},
    {"Ukraine", "Khmel'nyts'kyy", "Khmelnytskyi"},
    {"Ukraine", "L'viv", "Lviv"},
    {"Ukraine", "Luhans'k", "Luhansk"},
    {"Ukraine", "Dnipropetrovs'k", "Dnipropetrovsk"},
    {"Ukraine", "Donets'k", "Donetsk"},
    {"Ukraine", "Vinnytsya", "Vinnytsia"},
    {"Ukraine", "Mykolayiv", "Mykolaiv"},
    {"Ukraine", "South-Eastern Ukraine", "Kherson"},
    {"Kazakhstan", "Baykonur lease in Qyzylorda", "Qyzylorda"},
    {"Pakistan", "Northern Areas", "Gilgit-Baltistan"},
    {"Pakistan", "N.W.F.P.", "Khyber Pakhtunkhwa"},
    {"Pakistan", "F.A.T.A.", "Tribal Areas"},
    {"Pakistan", "Sind", "Sindh"},
    {"India", "Uttaranchal", "Uttarakhand"},
    {"India", "Orissa", "Odisha"},
    {"China", "Nei Mongol", "Inner Mongolia"},
    {"China", "Ningxia Hui", "Ningxia"},
    {"China", "Northern Xinjiang Uygur", "Northern Xinjiang"},
    {"China", "Southern Xinjiang Uygur", "Southern Xinjiang"},
    {"Indonesia", "Kalimantan Timur", "East Kalimantan"},
    {"Indonesia", "Kalimantan Barat", "West Kalimantan"},
    {"Indonesia", "Kalimantan Tengah", "Central Kalimantan"},
    {"Indonesia", "Irian Jaya Barat", "West Papua"},
    {"Indonesia", "Riau", "Northern Sumatra"},
    {"Indonesia", "Sumatera Selatan", "Southern Sumatra"},
    {"Indonesia", "Sulawesi Selatan", "Sulawesi"},
    {"Indonesia", "Nusa Tenggara Timur", "Java"},
    {"Canada", "North-Eastern Canada", "Ellesmere Island"},
    {"Canada", "Central Canada", "Parry Islands"},
    {"Canada", "North-Western Canada", "Banks Island"},
    {"United States of America", "Western United States of America", "Kodiak Island"},
    {"United States of America", "North-Western United States of America", "Alaska Panhandle"},
    {"Chile", "Southern Chile", "Tierra del Fuego"},
    {"Chile", "Aisén del General Carlos Ibáñez del Campo", "Aysén"},
    {"Chile", "Magallanes y Antártica Chilena", "Magallanes"},
    {"Western Sahara", "North-Eastern Western Sahara", "Smara"},
    {"Western Sahara", "Laâyoune-Boujdour-Sakia El Hamra", "Laâyoune"},
    {"Western Sahara", "Western Sahara", "Boujdour"},
    {"Western Sahara", "Oued el Dahab", "Dakhla"},
    {"Saudi Arabia", "Al Hudud ash Shamaliyah", "Northern Borders"},
    {"Saudi Arabia", "Ar Riyad", "Riyadh"},
    {"Saudi Arabia", "Al Madinah", "Medina"},
    {"Saudi Arabia", "Ash Sharqiyah", "Eastern Province"},
    {"Saudi Arabia", "Al Quassim", "Al-Qassim"},
    {"Egypt", "Shamal Sina'", "North Sinai"},
    {"Egypt", "Al Wadi at Jadid", "New Valley"},
    {"Egypt", "Al Bahr al Ahmar", "Red Sea"},
    {"Iraq", "Arbil", "Erbil"},
    {"Iraq", "Ninawa", "Nineveh"},
    {"Iraq", "Al-Anbar", "Anbar"},
    {"Iraq", "An-Najaf", "Najaf"},
    {"Iraq", "Al-Muthannia", "Muthanna"},
    {"Ethiopia", "North-Western Ethiopia", "Oromia"},
    {"Ethiopia", "Southern Nations, Nationalities and Peoples", "Southern Nations"},
    {"Ethiopia", "Benshangul-Gumaz", "Benishangul-Gumuz"},
    {"Congo", "Kinshasa City", "Kinshasa"},
    {"South Africa", "Orange Free State", "Free State"},
    {"North Macedonia", "Southeastern", "Southeastern Region"},
    {"Sudan", "Northern", "Northern State"},
    {"Ghana", "Northern", "Northern Region"},
    {"Ghana", "Western", "Western Region"},
    {"Turkey", "Afyon", "Afyonkarahisar"},
    {"Turkey", "Aydin", "Aydın"},
    {"Turkey", "Balikesir", "Balıkesir"},
    {"Turkey", "Sanliurfa", "Şanlıurfa"},
    {"Uzbekistan", "Bukhoro", "Bukhara"},
    {"Romania", "Bistrita-Nasaud", "Bistrița-Năsăud"},
    {"Romania", "Constanta", "Constanța"},
};

// Holds indices into kKnownNames. A set ignores repeats, so naming the same region twice still
// counts its row once.
std::set<size_t>& UsedKnownNames() {
    // Static, so that matches made in one call are still there for the next and for the final
    // report.
    static std::set<size_t> used;
    return used;
}

// Tests the whole string: "Northern" is caught, "Northern Xinjiang" is not, and an empty string
// matches nothing.
bool LoneCompass(const std::string& s) {
    // Case and hyphens count, which is why both "North-Eastern" and "Northeastern" are listed.
    for (const char* c : {"Northern", "Southern", "Eastern", "Western", "Central", "North-Eastern", "North-Western",
                          "South-Eastern", "South-Western", "Northeastern", "Northwestern", "Southeastern", "Southwestern"})
        if (s == c) return true;
    return false;
}

}  // namespace

// A table row wins over the general rules: Ghana's "Western" becomes "Western Region", while in a
// nation without such a row it comes out as "Western Province".
std::string KnownRegionName(const std::string& nation, const std::string& given) {
    for (const KnownName& k : kKnownNames)
        if (nation == k.nation && given == k.given) {
            // The row's address less the array's start gives its index, which works only because k
            // is a reference into the table, not a copy.
            UsedKnownNames().insert(&k - kKnownNames);
            return k.known;
        }
    std::string s;
    // A leading backtick is dropped and a later one becomes an apostrophe: "`Asir" gives "Asir",
    // "Ma`an" gives "Ma'an". One at the end also becomes an apostrophe, which the trimming after
    // this loop removes. A name of marks alone ends up empty.
    for (char c : given)  // the data's ayn marks: "`Asir", "Ma`an"
        if (c != '`') s += c;
        else if (!s.empty()) s += '\'';
    while (!s.empty() && s.back() == '\'') s.pop_back();  // a final soft sign or hamza: "Perm'", "Karbala'"
    // Tested after the cleaning, since a trailing mark would hide a bare compass word.
    if (LoneCompass(s)) s += " Province";  // "Western" alone names nothing on a map
    return s;
}

// Gives rows in table order, in the form "Ukraine Kiev, Uzbekistan Bukhoro". One given name
// contains a comma itself, so the text is for reading, not splitting.
std::string UnusedKnownNames() {
    std::string out;
    // The bound comes from the array itself, so added rows are covered without a change here.
    for (size_t i = 0; i < sizeof kKnownNames / sizeof kKnownNames[0]; ++i)
        if (!UsedKnownNames().count(i)) out += std::string(out.empty() ? "" : ", ") + kKnownNames[i].nation + " " + kKnownNames[i].given;
    // Empty once every row has matched; before the first lookup it would name the whole table.
    return out;
}

}  // namespace mapgen
