// The names players know, where the data's subdivision names are not them: whole islands and
// constituent countries by their own names, the English forms of well-known provinces and of the
// subdivisions that hold capitals and great cities, and the data's abbreviations and odd
// spellings. Keyed by nation and the name the baker's rules gave. Read by the baker
// (tools/mapgen) and the map checker alike.
#include "content/KnownNames.h"

namespace conquest {

namespace {

// One row of the renaming table: within a nation, the given name is replaced by the known one. The
// texts are compared byte for byte, so accents, apostrophes and case must match exactly, and no
// field may be null, since the comparisons read each as a C string.
struct KnownName {
    // Part of the key because given names repeat between nations: Distrito Federal becomes Mexico
    // City under Mexico and Brasília under Brasil.
    const char* nation;
    // The name before any cleaning, marks included: Shamal Sina' keeps its last apostrophe here,
    // because the table is searched before KnownRegionName strips such marks.
    const char* given;
    // Returned exactly as written, without the cleaning or the added Province, so it must be ready
    // to show.
    const char* known;
};

// The first row that matches nation and given wins, so a repeated key further down would have no
// effect. A row's position is the index that KnownNameIndex returns and KnownNameAt takes, so
// inserting a row shifts the indexes after it. A result is not looked up again, so rows do not
// chain.
const KnownName kKnownNames[] = {
    // English forms of provinces and the data's odd spellings
    {"Spain", "Principado de Asturias", "Asturias"},
    {"Greece", "Kriti", "Crete"},
    {"Greece", "Peloponnisos", "Peloponnese"},
    {"Greece", "Anatoliki Makedonia kai Thraki", "East Macedonia and Thrace"},
    {"Greece", "Kentriki Makedonia", "Central Macedonia"},
    {"Greece", "Thessalia", "Thessaly"},
    {"Greece", "Dytiki Ellada", "Western Greece"},
    {"Germany", "Niedersachsen", "Lower Saxony"},
    {"Germany", "Sachsen", "Saxony"},
    {"Germany", "Nordrhein-Westfalen", "North Rhine-Westphalia"},
    {"Germany", "Hessen", "Hesse"},
    {"Germany", "Bayern", "Bavaria"},
    {"Sweden", "Orebro", "Örebro"},
    {"Russia", "Murmansk", "Leningrad"},
    {"Russia", "Arkhangel'sk", "Arkhangelsk"},
    {"Ukraine", "Kiev", "Kyiv"},
    {"Ukraine", "Khmel'nyts'kyy", "Khmelnytskyi"},
    {"Ukraine", "L'viv", "Lviv"},
    {"Ukraine", "Luhans'k", "Luhansk"},
    {"Ukraine", "Dnipropetrovs'k", "Dnipropetrovsk"},
    {"Ukraine", "Donets'k", "Donetsk"},
    {"Ukraine", "Vinnytsya", "Vinnytsia"},
    {"Pakistan", "Northern Areas", "Gilgit-Baltistan"},
    {"Pakistan", "N.W.F.P.", "Khyber Pakhtunkhwa"},
    {"Pakistan", "Sind", "Sindh"},
    {"China", "Nei Mongol", "Inner Mongolia"},
    {"Indonesia", "Kalimantan Barat", "West Kalimantan"},
    {"Indonesia", "Sumatera Selatan", "Southern Sumatra"},
    {"Indonesia", "Sulawesi Selatan", "Sulawesi"},
    // islands the rules give only a compass name
    {"Canada", "North-Eastern Canada", "Ellesmere Island"},
    {"Canada", "Central Canada", "Parry Islands"},
    {"Canada", "North-Western Canada", "Banks Island"},
    {"Western Sahara", "North-Eastern Western Sahara", "Smara"},
    {"Western Sahara", "Laâyoune-Boujdour-Sakia El Hamra", "Laâyoune"},
    {"Western Sahara", "Western Sahara", "Boujdour"},
    {"Western Sahara", "Oued el Dahab", "Dakhla"},
    {"Saudi Arabia", "Ar Riyad", "Riyadh"},
    {"Saudi Arabia", "Al Madinah", "Medina"},
    {"Saudi Arabia", "Ash Sharqiyah", "Eastern Province"},
    {"Saudi Arabia", "Al Quassim", "Al-Qassim"},
    {"Egypt", "Shamal Sina'", "North Sinai"},
    {"Egypt", "Al Wadi at Jadid", "New Valley"},
    {"Iraq", "Ninawa", "Nineveh"},
    {"Iraq", "An-Najaf", "Najaf"},
    {"Ethiopia", "Southern Nations, Nationalities and Peoples", "Southern Nations"},
    {"Congo", "Kinshasa City", "Kinshasa"},
    {"South Africa", "Orange Free State", "Free State"},
    {"Ghana", "Northern", "Northern Region"},
    {"Uzbekistan", "Bukhoro", "Bukhara"},
    // The subdivisions of capitals and great cities as players call them, where the data's are
    // a local or official form ("Comunidad de Madrid") or a smaller unit than the region
    {"Portugal", "Lisboa", "Lisbon"},
    {"Spain", "País Vasco", "Basque Country"},
    {"Spain", "Cataluña", "Catalonia"},
    {"Spain", "Castilla y León", "Castile and León"},
    {"Spain", "Comunidad de Madrid", "Madrid"},
    {"Spain", "Comunidad Valenciana", "Valencia"},
    {"Spain", "Región de Murcia", "Murcia"},
    {"Spain", "Andalucía", "Andalusia"},
    {"France", "Haute-Normandie", "Normandy"},
    {"France", "Provence-Alpes-Côte-d'Azur", "Provence"},
    {"France", "Centre", "Centre-Val de Loire"},
    {"Italy", "Lombardia", "Lombardy"},
    {"Italy", "Piemonte", "Piedmont"},
    {"Italy", "Toscana", "Tuscany"},
    {"Italy", "Sardegna", "Sardinia"},
    {"Switzerland", "Genève", "Geneva"},
    {"Great Britain", "Glasgow", "Scotland"},
    {"Great Britain", "Tyne and Wear", "North East England"},
    {"Great Britain", "Belfast", "Northern Ireland"},
    {"Great Britain", "West Yorkshire", "Yorkshire"},
    {"Great Britain", "Manchester", "North West England"},
    {"Great Britain", "Cardiff", "Wales"},
    {"Great Britain", "Westminster", "London"},
    {"Great Britain", "Bristol", "South West England"},
    {"Great Britain", "Plymouth", "Devon and Cornwall"},
    {"Iceland", "Suðurnes", "Reykjavík"},
    {"Denmark", "Midtjylland", "Jutland"},
    {"Denmark", "Hovedstaden", "Copenhagen"},
    {"Austria", "Wien", "Vienna"},
    {"Austria", "Oberösterreich", "Upper Austria"},
    {"Austria", "Steiermark", "Styria"},
    {"Czechia", "Kraj Vysocina", "Vysočina"},
    {"Czechia", "Moravskoslezský", "Moravia"},
    {"Poland", "Lódz", "Łódź"},
    {"Poland", "Swietokrzyskie", "Świętokrzyskie"},
    {"Slovakia", "Bratislavský", "Bratislava"},
    {"Slovakia", "Košický", "Košice"},
    {"Slovakia", "Žilinský", "Žilina"},
    {"Slovakia", "Banskobystrický", "Banská Bystrica"},
    {"Slovakia", "Nitriansky", "Nitra"},
    {"Croatia", "Grad Zagreb", "Zagreb"},
    {"Croatia", "Splitsko-Dalmatinska", "Dalmatia"},
    {"Serbia", "Grad Beograd", "Belgrade"},
    {"Serbia", "Južno-Backi", "Vojvodina"},
    {"Serbia", "Nišavski", "Niš"},
    {"Bulgaria", "Grad Sofiya", "Sofia"},
    {"Romania", "Iasi", "Iași"},
    {"Romania", "Timis", "Timiș"},
    {"Romania", "Brasov", "Brașov"},
    {"Romania", "Galati", "Galați"},
    {"Lithuania", "Klaipedos", "Klaipėda"},
    {"Lithuania", "Vilniaus", "Vilnius"},
    {"Estonia", "Harju", "Tallinn"},
    {"Russia", "City of St. Petersburg", "St Petersburg"},
    {"Russia", "Moskva", "Moscow"},
    {"Russia", "Nizhegorod", "Nizhny Novgorod"},
    {"Russia", "Udmurt", "Udmurtia"},
    {"Armenia", "Erevan", "Yerevan"},
    {"Azerbaijan", "Baki", "Baku"},
    {"Azerbaijan", "Naxçivan", "Nakhchivan"},
    {"Turkey", "Diyarbakir", "Diyarbakır"},
    {"Turkey", "Izmir", "İzmir"},
    {"Syria", "Lattakia", "Latakia"},
    {"Iraq", "Dihok", "Duhok"},
    {"Iraq", "Dhi-Qar", "Dhi Qar"},
    {"Iraq", "Al-Basrah", "Basra"},
    {"Iran", "East Azarbaijan", "East Azerbaijan"},
    {"Iran", "Esfahan", "Isfahan"},
    {"Israel", "HaDarom", "Negev"},
    {"Saudi Arabia", "Makkah", "Mecca"},
    {"Yemen", "Amanat Al Asimah", "Sana'a"},
    {"Turkmenistan", "Tashauz", "Daşoguz"},
    {"Turkmenistan", "Chardzhou", "Lebap"},
    {"Tajikistan", "Leninabad", "Sughd"},
    {"Tajikistan", "Tadzhikistan Territories", "Dushanbe"},
    {"Pakistan", "F.C.T.", "Islamabad"},
    {"China", "Xinjiang Uygur", "Xinjiang"},
    {"Nepal", "Bhaktapur", "Kathmandu"},
    {"India", "Dadra and Nagar Haveli", "Gujarat"},
    {"India", "Nagpur", "Madhya Pradesh"},
    {"North Korea", "P'yongyang", "Pyongyang"},
    {"North Korea", "Hamgyong-bukto", "North Hamgyong"},
    {"North Korea", "Hamgyong-namdo", "South Hamgyong"},
    {"South Korea", "Taegu-gwangyoksi", "Daegu"},
    {"Japan", "Tokyo", "Kanto"},
    {"Japan", "Osaka", "Kansai"},
    {"Japan", "Aichi", "Chubu"},
    {"Japan", "Miyagi", "Tohoku"},
    {"Japan", "Fukuoka", "Kyushu"},
    {"Thailand", "Bangkok Metropolis", "Bangkok"},
    {"Malaysia", "Pulau Pinang", "Penang"},
    {"Indonesia", "Jakarta Raya", "Jakarta"},
    {"Indonesia", "Sumatera Utara", "North Sumatra"},
    {"Indonesia", "Sumatera Barat", "West Sumatra"},
    {"Indonesia", "Jawa Tengah", "Central Java"},
    {"Indonesia", "Jawa Timur", "East Java"},
    {"Indonesia", "Kalimantan Selatan", "South Kalimantan"},
    {"Philippines", "Metropolitan Manila", "Luzon"},
    {"Philippines", "Misamis Oriental", "Northern Mindanao"},
    {"Philippines", "Davao Del Sur", "Davao"},
    {"Greenland", "Kommuneqarfik Sermersooq", "Sermersooq"},
    {"Greenland", "Qaasuitsup Kommunia", "Qaasuitsup"},
    {"Greenland", "Nationalparken", "Northeast Greenland"},
    {"United States of America", "District of Columbia", "Washington, D.C."},
    {"Mexico", "Distrito Federal", "Mexico City"},
    {"Cuba", "Ciudad de la Habana", "Havana"},
    {"Dominican Republic", "Distrito Nacional", "Santo Domingo"},
    {"Colombia", "Bogota", "Bogotá"},
    {"Venezuela", "Distrito Capital", "Caracas"},
    {"Brasil", "Amapi", "Amapá"},
    {"Brasil", "Distrito Federal", "Brasília"},
    {"Paraguay", "Alto Paran", "Alto Paraná"},
    {"Argentina", "Ciudad de Buenos Aires", "Buenos Aires"},
    {"Chile", "Región Metropolitana de Santiago", "Santiago"},
    {"Chile", "Libertador General Bernardo O'Higgins", "O'Higgins"},
    {"Australia", "Australian Capital Territory", "New South Wales"},
    {"New Zealand", "Manawatu-Wanganui", "North Island"},
    {"New Zealand", "Canterbury", "South Island"},
    {"Egypt", "Al Iskandariyah", "Alexandria"},
    {"Egypt", "Al Qahirah", "Cairo"},
    {"Egypt", "Al Minya", "Minya"},
    {"Egypt", "Suhaj", "Sohag"},
    {"Egypt", "Qina", "Luxor"},
    {"Libya", "Tajura' wa an Nawahi al Arba", "Tripoli"},
    {"Libya", "Al Butnan", "Tobruk"},
    {"Algeria", "Alger", "Algiers"},
    {"Algeria", "Ghardaaa", "Ghardaïa"},
    {"Morocco", "Tanger-Tétouan", "Tangier"},
    {"Morocco", "Fès-Boulemane", "Fez"},
    {"Morocco", "Rabat-Salé-Zemmour-Zaer", "Rabat"},
    {"Morocco", "Marrakech-Tensift-Al Haouz", "Marrakesh"},
    {"Liberia", "GrandGedeh", "Grand Gedeh"},
    {"Liberia", "Montserrado", "Monrovia"},
    {"Ivory Coast", "Lagunes", "Abidjan"},
    {"Nigeria", "Federal Capital Territory", "Abuja"},
    {"Somalia", "Banaadir", "Mogadishu"},
    {"Uganda", "Bungokho", "Mbale"},
    {"Uganda", "Arua Municipality", "Arua"},
    {"Tanzania", "Dar-Es-Salaam", "Dar es Salaam"},
};

// Tells whether the whole name is nothing but a compass word. The match is exact, so Western is
// caught, but Western Greece is not, and neither is the short form North.
bool LoneCompass(const std::string& s) {
    // Compound directions are listed with and without a hyphen, since an exact comparison takes
    // Northeastern and North-Eastern for different words.
    for (const char* c : {"Northern", "Southern", "Eastern", "Western", "Central", "North-Eastern", "North-Western",
                          "South-Eastern", "South-Western", "Northeastern", "Northwestern", "Southeastern", "Southwestern"})
        if (s == c) return true;
    return false;
}

}  // namespace

// Finds the row for a nation and given name by a plain scan from the top. A miss is -1 because 0
// is a real row: Spain with Principado de Asturias gives 0. Callers must test for a negative
// result before using it as an index.
int KnownNameIndex(std::string_view nation, std::string_view given) {
    // k must be a reference: the index is the distance from the start of the table to k's address,
    // and a copy would lie outside the table.
    for (const KnownName& k : kKnownNames)
        if (nation == k.nation && given == k.given) return int(&k - kKnownNames);
    return -1;
}

// Worked out from the array itself, so it follows when rows are added or removed.
size_t KnownNameCount() { return sizeof kKnownNames / sizeof kKnownNames[0]; }

// Indexes the array directly, so i must be below KnownNameCount(); the two together let a caller
// walk the whole table. The texts are literals that live as long as the program.
KnownNameEntry KnownNameAt(size_t i) { return {kKnownNames[i].nation, kKnownNames[i].given, kKnownNames[i].known}; }

// Searches the result column, where KnownNameIndex searches the given one: Japan with Kanto is
// true, while Japan with Tokyo is false. A name that KnownRegionName only cleaned or passed
// through does not count unless a row happens to list it.
bool IsKnownName(std::string_view nation, std::string_view name) {
    for (const KnownName& k : kKnownNames)
        if (nation == k.nation && name == k.known) return true;
    return false;
}

// Turns a given region name into the one to show. A table row decides alone; failing that, the
// name is cleaned of marks and a bare compass word is completed. An empty name comes back empty,
// and so does one made only of marks.
std::string KnownRegionName(std::string_view nation, const std::string& given) {
    int k = KnownNameIndex(nation, given);
    // Leaving here keeps table names out of the rules below: Ghana's Northern becomes Northern
    // Region, where the compass rule would have made it Northern Province.
    if (k >= 0) return kKnownNames[k].known;
    std::string s;
    // A backtick at the start is dropped, as nothing precedes it; a later one becomes an
    // apostrophe, and the trim after the loop removes it again if it ends the name. Going byte by
    // byte suits UTF-8, where a backtick never occurs inside a longer character.
    for (char c : given)  // the data's ayn marks: "`Asir", "Ma`an"
        if (c != '`') s += c;
        else if (!s.empty()) s += '\'';
    while (!s.empty() && s.back() == '\'') s.pop_back();  // a final soft sign or hamza: "Perm'", "Karbala'"
    // Tested on the cleaned name, so it must come after the trim: Western gives Western Province,
    // while Western Cape stays as it is.
    if (LoneCompass(s)) s += " Province";  // "Western" alone names nothing on a map
    return s;
}

}  // namespace conquest
