// The 160 nations by nation index: the one table the game (world/NationTable.cpp), the map baker
// (tools/mapgen/Nations.cpp) and the map checker (content/MapCheck.cpp) read. Each row is
//
//   NATION(name, colour field, RGBA, density, first region, regions, map units)
//
//   name          the menu's and the saved game's nation name
//   colour field  the GameScript member that holds the nation's colour (declared from this table)
//   RGBA          the colour, 0xRRGGBBAA; Sri Lanka's is our own choice, opaque and unlike every
//                 other nation, MoveColor, NullColor and white (a test checks it)
//   density       troops per 100,000 square map units at start-up (the baker's start-up armies,
//                 the alliance price)
//   first region  the nation's first region index; its regions run to the next nation's first
//   regions       how many regions the baker cuts the nation's land into
//   map units     the Natural Earth GU_A3 codes the baker joins into the nation's land, space
//                 separated; a unit after the first is a small neighbour the game lacks (Andorra,
//                 Monaco, San Marino, the Vatican, Liechtenstein, Luxembourg, the Isle of Man,
//                 Aland, Hong Kong, Macao, the Siachen Glacier, Brunei, Singapore, Timor-Leste,
//                 Gambia, Somaliland); units listed nowhere are drawn as neutral land
//
// Standard library only, so the baker reads it without the rest of the game.
#pragma once

#include <cstdint>
#include <string_view>

// clang-format off
#define CONQUEST_NATIONS(NATION) \
    NATION("Portugal", PortugalColor, 0xCCBE14FF, 111, 0, 9, "PRX") \
    NATION("Spain", SpainColor, 0x908602FF, 92, 9, 16, "ESP AND") \
    NATION("France", FranceColor, 0x4E3F70FF, 118, 25, 14, "FXX MCO") \
    NATION("Italy", ItalyColor, 0xB95742FF, 201, 39, 10, "ITA SMR VAT") \
    NATION("Switzerland", SwitzerlandColor, 0xD6A268FF, 207, 49, 2, "CHE LIE") \
    NATION("Belguim", BelguimColor, 0xF59192FF, 376, 51, 1, "BCR BFR BWR LUX") \
    NATION("Netherlands", NetherlandsColor, 0xA47187FF, 457, 52, 1, "NLD") \
    NATION("Great Britain", GreatBritainColor, 0xE08409FF, 277, 53, 10, "ENG SCT WLS NIR IMN") \
    NATION("Ireland", IrelandColor, 0x6D9A59FF, 69, 63, 3, "IRL") \
    NATION("Iceland", IcelandColor, 0x4F616AFF, 10, 66, 3, "ISL") \
    NATION("Germany", GermanyColor, 0x87511EFF, 233, 69, 11, "DEU") \
    NATION("Denmark", DenmarkColor, 0x118767FF, 133, 80, 2, "DNK") \
    NATION("Austria", AustriaColor, 0xB29232FF, 106, 82, 3, "AUT") \
    NATION("Czechia", CzechColor, 0xB3926FFF, 135, 85, 3, "CZE") \
    NATION("Slovenia", SloveniaColor, 0xA8B36FFF, 102, 88, 1, "SVN") \
    NATION("Poland", PolandColor, 0x7E936DFF, 122, 89, 15, "POL") \
    NATION("Slovakia", SlovakiaColor, 0x838889FF, 111, 104, 5, "SVK") \
    NATION("Hungary", HungaryColor, 0x7B5A5FFF, 104, 109, 5, "HUN") \
    NATION("Croatia", CroatiaColor, 0x716129FF, 73, 114, 2, "HRV") \
    NATION("Bosnia And Herzegovina", BosniaAndHerzegovinaColor, 0x4E6A4AFF, 65, 116, 2, "BHF BIS") \
    NATION("Serbia", SerbiaColor, 0xABA061FF, 100, 118, 3, "SRS SRV") \
    NATION("Montenegro", MontenegroColor, 0x374F5EFF, 45, 121, 1, "MNE") \
    NATION("Kosovo", KosovoColor, 0xB0B4A3FF, 165, 122, 1, "KOS") \
    NATION("Albania", AlbaniaColor, 0xD4BF37FF, 100, 123, 3, "ALB") \
    NATION("North Macedonia", NorthMacedoniaColor, 0x675A5FFF, 81, 126, 2, "MKD") \
    NATION("Greece", GreeceColor, 0x6366CFFF, 80, 128, 8, "GRC") \
    NATION("Bulgaria", BulgariaColor, 0x829C5BFF, 64, 136, 7, "BGR") \
    NATION("Romania", RomaniaColor, 0x7B2B2CFF, 82, 143, 7, "ROU") \
    NATION("Moldova", MoldovaColor, 0x8E6735FF, 120, 150, 1, "MDA") \
    NATION("Ukraine", UkraineColor, 0xBCAA00FF, 73, 151, 16, "UKR") \
    NATION("Belarus", BelarusColor, 0x499F4CFF, 46, 167, 6, "BLR") \
    NATION("Lithuania", LithuaniaColor, 0x27544BFF, 43, 173, 2, "LTU") \
    NATION("Latvia", LatviaColor, 0x7B4458FF, 30, 175, 2, "LVA") \
    NATION("Estonia", EstoniaColor, 0x606080FF, 29, 177, 2, "EST") \
    NATION("Russia", RussiaColor, 0xC33B31FF, 9, 179, 23, "RUS") \
    NATION("Finland", FinlandColor, 0x363843FF, 16, 202, 4, "FIN ALD") \
    NATION("Sweden", SwedenColor, 0x6F9FCCFF, 22, 206, 10, "SWE") \
    NATION("Norway", NorwayColor, 0x2B5F90FF, 16, 216, 4, "NOR") \
    NATION("Georgia", GeorgiaColor, 0x23876FFF, 157, 220, 1, "GEG") \
    NATION("Armenia", ArmeniaColor, 0xB25F3CFF, 99, 221, 2, "ARM") \
    NATION("Azerbaijan", AzerbaijanColor, 0x308790FF, 115, 223, 3, "AZE") \
    NATION("Turkey", TurkeyColor, 0x629166FF, 105, 226, 9, "TUR") \
    NATION("Syria", SyriaColor, 0x4F4F27FF, 92, 235, 5, "SYR") \
    NATION("Iraq", IraqColor, 0xCC5A52FF, 88, 240, 6, "IRQ") \
    NATION("Iran", IranColor, 0x2E9A67FF, 50, 246, 7, "IRN") \
    NATION("Lebanon", LebanonColor, 0xC8A843FF, 656, 253, 1, "LBN") \
    NATION("Israel", IsraelColor, 0xA46F0DFF, 980, 254, 2, "ISR") \
    NATION("Palestine", PalestineColor, 0x8DA40DFF, 808, 256, 1, "GAZ WEB") \
    NATION("Jordan", JordanColor, 0x589F8DFF, 112, 257, 3, "JOR") \
    NATION("Saudi Arabia", SaudiArabiaColor, 0x9E9F58FF, 15, 260, 9, "SAU") \
    NATION("Kuwait", KuwaitColor, 0x827858FF, 232, 269, 1, "KWT") \
    NATION("Qatar", QatarColor, 0xA46B38FF, 240, 270, 1, "QAT") \
    NATION("UAE", UAEColor, 0x6075B7FF, 115, 271, 1, "ARE") \
    NATION("Oman", OmanColor, 0x95452CFF, 16, 272, 3, "OMN") \
    NATION("Yemen", YemenColor, 0x5A7845FF, 54, 275, 4, "YEM") \
    NATION("Kazakhstan", KazakhstanColor, 0xBFA647FF, 7, 279, 11, "KAZ") \
    NATION("Turkmenistan", TurkmenistanColor, 0x7F937FFF, 12, 290, 3, "TKM") \
    NATION("Uzbekistan", UzbekistanColor, 0xA66C2EFF, 73, 293, 7, "UZB") \
    NATION("Kyrgyzstan", KyrgyzstanColor, 0x646754FF, 32, 300, 4, "KGZ") \
    NATION("Tajikistan", TajikistanColor, 0x79597DFF, 64, 304, 4, "TJK") \
    NATION("Afhganistan", AfghanistanColor, 0x89AE4BFF, 57, 308, 5, "AFG") \
    NATION("Pakistan", PakistanColor, 0x355C78FF, 267, 313, 6, "PAK") \
    NATION("Mongolia", MongoliaColor, 0xE07D4BFF, 2, 319, 6, "MNG") \
    NATION("China", ChinaColor, 0xA49534FF, 70, 325, 18, "CHN HKG MAC") \
    NATION("Nepal", NepalColor, 0x825E59FF, 191, 343, 3, "NPL") \
    NATION("Bhutan", BhutanColor, 0x598281FF, 20, 346, 1, "BTN") \
    NATION("India", IndiaColor, 0x84724FFF, 100, 347, 16, "IND KAS") \
    NATION("North Korea", NorthKoreaColor, 0x456537FF, 212, 363, 3, "PRK") \
    NATION("South Korea", SouthKoreaColor, 0x5C76A1FF, 511, 366, 3, "KOR") \
    NATION("Japan", JapanColor, 0xA15C67FF, 337, 369, 6, "JPN") \
    NATION("Bangladesh", BangladeshColor, 0x714E33FF, 1265, 375, 4, "BGD") \
    NATION("Myanmar", MyanmarColor, 0x649C5CFF, 83, 379, 3, "MMR") \
    NATION("Thailand", ThailandColor, 0xA15134FF, 135, 382, 4, "THA") \
    NATION("Laos", LaosColor, 0x657820FF, 30, 386, 2, "LAO") \
    NATION("Cambodia", CambodiaColor, 0xC07819FF, 90, 388, 3, "KHM") \
    NATION("Vietnam", VietnamColor, 0x576D37FF, 289, 391, 4, "VNM") \
    NATION("Malaysia", MalaysiaColor, 0x3D585BFF, 95, 395, 4, "MYS BRN SGP") \
    NATION("Indonesia", IndonesiaColor, 0x584F60FF, 140, 399, 10, "IDN TLS") \
    NATION("Papua New Guinea", PapuaNewGuineaColor, 0x259D95FF, 19, 409, 3, "PNX PNB") \
    NATION("Philippines", PhilippinesColor, 0x879624FF, 356, 412, 3, "PHL") \
    NATION("Sri Lanka", SriLankaColor, 0x2F7FB8FF, 324, 415, 1, "LKA") \
    NATION("Greenland", GreenlandColor, 0x8D9CA1FF, 1, 416, 4, "GRL") \
    NATION("Canada", CanadaColor, 0xDB8652FF, 4, 420, 11, "CAN") \
    NATION("United States of America", USAColor, 0x5F8DCCFF, 34, 431, 49, "USA") \
    NATION("Mexico", MexicoColor, 0xD1B62EFF, 64, 480, 11, "MEX") \
    NATION("Guatemala", GuatemalaColor, 0xB38257FF, 158, 491, 2, "GTM") \
    NATION("Belize", BelizeColor, 0x804C36FF, 17, 493, 1, "BLZ") \
    NATION("El Salvador", ElSalvadorColor, 0x69A2A1FF, 305, 494, 1, "SLV") \
    NATION("Honduras", HondurasColor, 0x969A65FF, 85, 495, 2, "HND") \
    NATION("Nicaragua", NicaraguaColor, 0x9A6579FF, 53, 497, 3, "NIC") \
    NATION("Costa Rica", CostaRicaColor, 0x4D8752FF, 99, 500, 2, "CRI") \
    NATION("Panama", PanamaColor, 0xA0CC2DFF, 56, 502, 2, "PAN") \
    NATION("Cuba", CubaColor, 0xC05934FF, 102, 504, 3, "CUB") \
    NATION("Haiti", HaitiColor, 0x68761DFF, 413, 507, 2, "HTI") \
    NATION("Dominican Republic", DominicanRepublicColor, 0xAEB23AFF, 231, 509, 2, "DOM") \
    NATION("Puerto Rico", PuertoRicoColor, 0x6D839DFF, 367, 511, 1, "PRI") \
    NATION("Colombia", ColombiaColor, 0x6A5C85FF, 45, 512, 13, "COL") \
    NATION("Venezuela", VenezuelaColor, 0x85735CFF, 31, 525, 7, "VEN") \
    NATION("Brasil", BrasilColor, 0xD1797FFF, 25, 532, 12, "BRA") \
    NATION("Guyana", GuyanaColor, 0x6F8A62FF, 4, 544, 3, "GUY") \
    NATION("Suriname", SurinameColor, 0x4F6D5FFF, 4, 547, 2, "SUR") \
    NATION("French Guiana", FrenchGuianaColor, 0x7B3C6BFF, 4, 549, 1, "GUF") \
    NATION("Peru", PeruColor, 0x7B773CFF, 26, 550, 7, "PER") \
    NATION("Ecuador", EcuadorColor, 0x3C597BFF, 69, 557, 3, "ECU") \
    NATION("Bolivia", BoliviaColor, 0xF3A836FF, 11, 560, 5, "BOL") \
    NATION("Paraguay", ParaguayColor, 0x918FA4FF, 16, 565, 5, "PRY") \
    NATION("Argentina", ArgentinaColor, 0x6D98A6FF, 16, 570, 12, "ARG") \
    NATION("Uruguay", UruguayColor, 0x906B5FFF, 19, 582, 3, "URY") \
    NATION("Chile", ChileColor, 0xE97627FF, 26, 585, 7, "CHL") \
    NATION("Australia", AustraliaColor, 0xB28F4BFF, 3, 592, 7, "AUS") \
    NATION("New Zealand", NewZealandColor, 0x8DC66DFF, 19, 599, 2, "NZL") \
    NATION("Egypt", EgyptColor, 0xC68F6DFF, 109, 601, 8, "EGY") \
    NATION("Libya", LibyaColor, 0x9A566DFF, 4, 609, 6, "LBY") \
    NATION("Sudan", SudanColor, 0x896F22FF, 25, 615, 7, "SDN") \
    NATION("Tunisia", TunisiaColor, 0x246D7DFF, 75, 622, 5, "TUN") \
    NATION("Algeria", AlgeriaColor, 0x4A8464FF, 19, 627, 8, "DZA") \
    NATION("Morocco", MoroccoColor, 0x84554AFF, 83, 635, 5, "MAR") \
    NATION("Chad", ChadColor, 0xDB9C3FFF, 13, 640, 5, "TCD") \
    NATION("Niger", NigerColor, 0x4D5A31FF, 20, 645, 8, "NER") \
    NATION("Mali", MaliColor, 0x7B7D85FF, 18, 653, 8, "MLI") \
    NATION("Burkina Faso", BurkinaFasoColor, 0x897D53FF, 81, 661, 5, "BFA") \
    NATION("Mauritania", MauritaniaColor, 0x8465A4FF, 4, 666, 5, "MRT") \
    NATION("Western Sahara", WesternSaharaColor, 0xB97561FF, 2, 671, 4, "SAH") \
    NATION("Senegal", SenegalColor, 0x97B053FF, 86, 675, 3, "SEN GMB") \
    NATION("Guinea-Bissau", GuineaBissauColor, 0x82ADA0FF, 57, 678, 2, "GNB") \
    NATION("Guinea", GuineaColor, 0x6BA626FF, 55, 680, 5, "GIN") \
    NATION("Sierra Leone", SierraLeoneColor, 0xABA87EFF, 116, 685, 2, "SLE") \
    NATION("Liberia", LiberiaColor, 0x6A4852FF, 47, 687, 3, "LBR") \
    NATION("Ivory Coast", IvoryCoastColor, 0x4D5473FF, 85, 690, 5, "CIV") \
    NATION("Ghana", GhanaColor, 0x5C8A88FF, 138, 695, 3, "GHA") \
    NATION("Togo", TogoColor, 0xAD6800FF, 152, 698, 2, "TGO") \
    NATION("Benin", BeninColor, 0xBCC65EFF, 113, 700, 3, "BEN") \
    NATION("Nigeria", NigeriaColor, 0x588221FF, 231, 703, 8, "NGA") \
    NATION("Cameroon", CameroonColor, 0x785D39FF, 57, 711, 6, "CMR") \
    NATION("Central African Republic", CentralAfricanRepublicColor, 0x105920FF, 9, 717, 5, "CAF") \
    NATION("South Sudan", SouthSudanColor, 0x596171FF, 17, 722, 5, "SDS") \
    NATION("Eritrea", EritreaColor, 0xBDC50DFF, 31, 727, 3, "ERI") \
    NATION("Ethiopia", EthiopiaColor, 0xAB6964FF, 109, 730, 7, "ETH") \
    NATION("Djibouti", DjiboutiColor, 0x9337BEFF, 48, 737, 1, "DJI") \
    NATION("Somalia", SomaliaColor, 0x9CA477FF, 27, 738, 5, "SOM SOL") \
    NATION("Kenya", KenyaColor, 0x38A477FF, 90, 743, 6, "KEN") \
    NATION("Uganda", UgandaColor, 0xB07A40FF, 190, 749, 3, "UGA") \
    NATION("Congo", CongoColor, 0x6B8DB0FF, 41, 752, 10, "COD") \
    NATION("Equatorial Guinea", EquatorialGuineaColor, 0x4E4050FF, 58, 762, 1, "GNQ") \
    NATION("Gabon", GabonColor, 0xE0504BFF, 9, 763, 4, "GAB") \
    NATION("Republic of the Congo", RepublicOfTheCongoColor, 0x587269FF, 17, 767, 4, "COG") \
    NATION("Rwanda", RwandaColor, 0xD06837FF, 511, 771, 1, "RWA") \
    NATION("Burundi", BurundiColor, 0x94CC6CFF, 451, 772, 1, "BDI") \
    NATION("Tanzania", TanzaniaColor, 0x8C565AFF, 67, 773, 6, "TZA TZZ") \
    NATION("Angola", AngolaColor, 0x14434DFF, 28, 779, 7, "AGO") \
    NATION("Zambia", ZambiaColor, 0xAAA7CFFF, 26, 786, 5, "ZMB") \
    NATION("Malawi", MalawiColor, 0x64599BFF, 168, 791, 3, "MWI") \
    NATION("Mozambique", MozambiqueColor, 0xD4BD5BFF, 40, 794, 8, "MOZ") \
    NATION("Zimbabwe", ZimbabweColor, 0x614F44FF, 41, 802, 4, "ZWE") \
    NATION("Botswana", BotswanaColor, 0x7B8077FF, 4, 806, 5, "BWA") \
    NATION("Namibia", NamibiaColor, 0xB39A72FF, 3, 811, 6, "NAM") \
    NATION("South Africa", SouthAfricaColor, 0x61632DFF, 49, 817, 8, "ZAF") \
    NATION("Lesotho", LesothoColor, 0xC5C791FF, 75, 825, 1, "LSO") \
    NATION("Eswatini", EswatiniColor, 0x6BBF73FF, 69, 826, 1, "SWZ") \
    NATION("Madagascar", MadagascarColor, 0x3DBF3EFF, 49, 827, 5, "MDG")
// clang-format on

namespace conquest {

// Turns the nation table into a compile-time array and finds a nation's index by name. A row's
// position is the nation index: it subscripts kNationRows here, and NationsColors, CountryName,
// everyFirstRegion and densityPerCountry once CopyNationTables has filled them. BindNationTable
// puts each row's colour into its GameScript member and CopyNationTables reads the colours back
// from those members, so the binding has to run first. Saved games store owners, allies and the
// player as these indexes, so reordering rows changes which nation a stored number means.
struct NationRow {
    // Points at a string literal, so it stays valid for the whole run and nobody frees it.
    // NationIndex compares against this exact spelling and CopyNationTables hands it to
    // CountryName, so a lookup must use it as written: "Brasil" is found, "Brazil" gives -1. Two
    // rows must not share a name, because the search stops at the first match.
    const char* name;
    // BindNationTable does not go through this text: NationTable.cpp expands the same table into
    // pointers to members, so a field name that GameScript lacks stops the build there.
    const char* colorField;  // the GameScript member's name, e.g. "PortugalColor"
    // Red sits in the top byte: Portugal's 0xCCBE14FF is red 204, green 190, blue 20 and alpha
    // 255. The colour also identifies the owner of a region: StartupArmies compares a region's
    // paint with each nation's colour, and SaveGame turns paint back into an index through
    // ColorToNationID. Two nations with the same value could not be told apart.
    uint32_t rgba;
    // CopyNationTables converts this to float and CalculateDensityPerRegion divides it by 100;
    // StartupArmies multiplies the 100 back in and applies a random factor of 5 to 10. Portugal's
    // 111 therefore gives about 555 to 1,110 troops on a region of 100,000 square units, before a
    // jackpot multiplies them by ten.
    int32_t density;
    // Must rise from row to row, because LastRegionOf takes the next row's value minus one as the
    // end of this nation: Portugal starts at 0 and Spain at 9, so Portugal ends at 8. Moving a
    // start hands regions to the neighbouring row, in the start-up painting as well as in the
    // densities.
    int32_t firstRegion;
    // First region plus count equals the next row's first region: Spain's 9 + 16 = 25, where
    // France begins, and so on to Madagascar's 827 + 5 = 832, the size of the map. Changing one
    // count means shifting the first region of every later row by the same amount.
    // CopyNationTables does not copy the count; LastRegionOf works from the starts alone.
    int32_t regionCount;
    // One literal holds all the codes, so a reader has to split it at the spaces. The number of
    // codes is independent of regionCount: "BCR BFR BWR LUX" names four units that together make a
    // single region, while "USA" is one unit cut into 49.
    const char* mapUnits;
};

// The braces fill NationRow by position, so the arguments must keep the struct's field order;
// swapping two of the int32_t fields in the struct alone would still compile and quietly exchange
// their values. The # operator makes text of the member's name without needing GameScript
// declared, which keeps this header free of the game. The comma at the end separates the rows once
// they are expanded side by side.
#define CONQUEST_NATION_ROW(name, field, rgba, density, first, count, units) \
    NationRow{name, #field, rgba, density, first, count, units},
// The array takes its length from the table, so no count has to be kept in step by hand here.
// Being constexpr, it can be searched by NationIndex during compilation; being inline, it is one
// array shared by the source files that include the header.
inline constexpr NationRow kNationRows[] = {CONQUEST_NATIONS(CONQUEST_NATION_ROW)};
#undef CONQUEST_NATION_ROW

// Bytes of the whole array divided by the bytes of one row. This works only because kNationRows is
// a real array at this point; on a pointer to its first row the same expression would not give the
// count.
inline constexpr int32_t kNationRowCount = int32_t(sizeof kNationRows / sizeof kNationRows[0]);
// Stops the build when a row is added or dropped. NationTable.cpp sizes its bindings by
// kNationCount and the saved game writes several values per nation, so a new total affects those
// as well as this table.
static_assert(kNationRowCount == 160);

// The nation index of `name`, or -1.
constexpr int32_t NationIndex(std::string_view name) {
    // Compares characters and length, not pointers, so the match is exact and case-sensitive:
    // "china" is not found. Portugal matches on the first step, while an unknown or empty name
    // runs through all 160 rows.
    for (int32_t i = 0; i < kNationRowCount; ++i)
        if (name == kNationRows[i].name) return i;
    // Not a usable subscript, so a caller passing a name that may be unknown has to test for it
    // before indexing a per-nation array.
    return -1;
}

// The nations the rules single out: China and India start peaceful, and their militarism never
// falls below 10.
inline constexpr int32_t kChina = NationIndex("China");
// Both constants are worked out during compilation, so no search happens while the game runs.
// GenerateMilitarismPerCountry uses them directly as subscripts, with no test for -1.
inline constexpr int32_t kIndia = NationIndex("India");
// Ties the two names to their rows: Mongolia is 62 and China 63, then Nepal and Bhutan come before
// India at 66. A renamed nation would make its lookup -1 and a row inserted above would shift it,
// and either one fails here before the value can be used as a subscript.
static_assert(kChina == 63 && kIndia == 66);

}  // namespace conquest
