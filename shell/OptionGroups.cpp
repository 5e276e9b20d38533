/*
 * Describes the program options as data classes. Each group has a table of its items and a hook
 * that fills in its defaults, and a TKaDataClass object ties the two together. The root class
 * DC_OPTIONS holds the groups as sub-objects, so its hook only creates them and leaves the values
 * to each group's own hook. Items are reached by their text key, so a key in a hook has to match
 * the one in the table letter for letter. The class objects are defined, registered and
 * unregistered in an order that keeps a referred class present for as long as a class that refers
 * to it. The last part lets the edit fields read one option live.
 */
#include "shell/OptionGroups.h"
#include "shell/Options.h"
#include "shell/ShellOptions.h"

#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kastream.h"
#include "model/Posudek.h"
#include "platform/richedit/RichDocument.h"
#include "platform/richedit/RtfWriter.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Windows.h"

// A const object at namespace scope would be private to its source file; the extern declaration in
// OptionGroups.h, included above, is what lets other units link to it.
const char* const kDefaultEFilingHost = "dorvena.quorvia.cz";

namespace {

// Callers append bare file names to the result, so they depend on GetExeDir() returning a path
// that ends in a separator.
TKaString ProgramFolder() { return GetExeDir(); }

}  // namespace

// ---------------------------------------------------------------------------
// Group 1 "Adresar"

DataItem DC_ADRESAR_items[] = {
    {"Adresar", DT_STRING, 0, 0, 0, 1, "Adresář pro ukládání odhadů"},
    {"Adresar multi save", DT_ARRAY, DT_STRING, 15, 0, 1, nullptr},
    {"Adresar URS", DT_STRING, 0, 0, 0, 1, "Adresář pro data ÚRS"},
    {"Adresar RTS", DT_STRING, 0, 0, 0, 1, "Adresář pro data RTS"},
    {"Adresar open", DT_STRING, 0, 0, 0, 1, "Adresář pro načítání odhadů"},
    {"Adresar splch", DT_STRING, 0, 0, 0, 1, "Adresář pro uživatelský slovník kontroly pravopisu"},
    {"Adresar userdata", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Adresare version", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Is multi save", DT_BOOL, 0, 0, 0, 1, "Posudky všech metodik ukládat do jednoho adresáře"},
    {nullptr},
};

// "Adresar userdata" and "Adresare version" are in the table but get no value here, so a reader of
// either must cope with an item that no default has filled.
void DC_ADRESAR_Defaults(TKaDataClassObject* o)
{
    // Read once and used for the price data folders and the spelling dictionary, while the folders
    // for saving and opening reports share the documents folder below.
    const TKaString program = ProgramFolder();
    // The documents' folders: "POSUDKY" in the user's documents folder, made
    // when first used.
    const TKaString posudky = DefaultDocumentFolder();
    o->SetString("Adresar", posudky);
    // The index passed last stands in for the % in the key, so this writes elements 0 to 14. The
    // bound 15 repeats the array size given in DC_ADRESAR_items, and the two have to change
    // together. All fifteen folders start out equal to "Adresar", so at first saving by
    // methodology and saving into one folder name the same place.
    for (unsigned short i = 0; i < 15; ++i)
        o->SetString("Adresar multi save.%", posudky, i);
    o->SetString("Adresar URS", program);
    o->SetString("Adresar RTS", program);
    o->SetString("Adresar open", posudky);
    o->SetString("Adresar splch", program);
    // The caption reads as saving the reports of all methodologies into one folder, so the single
    // folder is the starting choice and the fifteen separate ones are the alternative.
    o->SetBool("Is multi save", true);
}

// ---------------------------------------------------------------------------
// Groups 5 and 6 "User", "User2"

DataItem DC_USER_items[] = {
    {"Vypracoval", DT_STRING, 0, 0, 0, 1, "Vypracoval"},
    {"Os cislo", DT_STRING, 0, 0, 0, 1, "Osobní číslo odhadce"},
    {"IC", DT_STRING, 0, 0, 0, 1, "IČ"},
    {"DIC", DT_STRING, 0, 0, 0, 1, "DIČ"},
    {"Fax", DT_STRING, 0, 0, 0, 1, "Fax"},
    {"Telefon", DT_STRING, 0, 0, 0, 1, "Telefonní číslo"},
    {"e-mail", DT_STRING, 0, 0, 0, 1, "E-mail"},
    {"Zivnostensky list", DT_RICH_TEXT, 0, 0, 0, 1, "Koncesní listina"},
    {"Znalec", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},
    {"Město v 6 pádě", DT_STRING, 0, 0, 0, 1, "Město v 6. pádě"},
    {"Pohlaví", DT_BYTE, 0, 0, 0, 1, "Pohlaví"},
    {"Znalecká doložka", DT_RICH_TEXT, 0, 0, 0, 1, "Znalecká doložka"},
    {"Enable", DT_BOOL, 0, 0, 0, 1, nullptr},
    {nullptr},
};

// Serves both "User" and "User2", which are two objects of this one class. Only the nested address
// object is created; the texts, the sex byte and "Enable" are not set, so there is no default
// person.
void DC_USER_Defaults(TKaDataClassObject* o) { o->CreateDataObject("Znalec"); }

// ---------------------------------------------------------------------------
// Group 2 "Program"

DataItem DC_PROGRAM_items[] = {
    {"Begin overwrite", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Edit tis space", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Auto corr RQ", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Auto corr m23", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Restore program status", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"MRU List", DT_ARRAY, DT_STRING, 10, 0, 1, nullptr},
    {"Check update", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Auto save", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Required name", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Interval AS", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Last Save Time", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Enable LOG", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"LOG file", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Enable ZLOG", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"ZLOG file", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Enable ELOG", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"ELOG file", DT_STRING, 0, 0, 0, 1, nullptr},
    {"EV count", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"DPI", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Kvalita JPEG", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Kvalita PDF", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Calc special", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Calen always on top", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Calen week number", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Calen months", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Calen start week", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Format stranky", DT_BYTE, 0, 0, 0, 1, nullptr},
    // The main window's place and size as the last run left it (a width of
    // 0: none kept, the window opens maximised) and whether it was
    // maximised.
    {"Main window left", DT_INT32, 0, 0, 0, 1, nullptr},
    {"Main window top", DT_INT32, 0, 0, 0, 1, nullptr},
    {"Main window width", DT_INT32, 0, 0, 0, 1, nullptr},
    {"Main window height", DT_INT32, 0, 0, 0, 1, nullptr},
    {"Main window maximized", DT_BOOL, 0, 0, 0, 1, nullptr},
    {nullptr},
};

// Sets only the items that need a starting value. The recent files list, the last save time, the
// calendar items and the window placement are left alone; for the placement that matters, because
// a width of 0 means that none was kept, and a default size here would stop the first window from
// opening maximised.
void DC_PROGRAM_Defaults(TKaDataClassObject* o)
{
    const TKaString program = ProgramFolder();
    o->SetBool("Begin overwrite", true);
    o->SetBool("Edit tis space", true);
    o->SetBool("Auto corr RQ", true);
    o->SetBool("Auto corr m23", true);
    o->SetBool("Restore program status", true);
    o->SetBool("Check update", true);
    o->SetBool("Auto save", true);
    o->SetBool("Required name", true);
    o->SetDouble("Interval AS", 5.0);
    // The program folder ends in a separator already.
    o->SetString("LOG file", program + "Vestora.log");
    o->SetString("ZLOG file", program + "Dorvena.log");
    // Of the three logs only this one is switched on here. The other two get a file name, but
    // "Enable LOG" and "Enable ZLOG" are not set, so a name alone does not mean that a log is
    // wanted.
    o->SetBool("Enable ELOG", true);
    o->SetString("ELOG file", program + "DorvenaError.log");
    o->SetByte("EV count", 10);
    o->SetWord("DPI", 150);
    // A byte item, like "Kvalita PDF" below, yet the two defaults, 50 and 2, are plainly not on
    // one scale; do not copy a value from one to the other.
    o->SetByte("Kvalita JPEG", 50);
    o->SetByte("Kvalita PDF", 2);
    o->SetByte("Format stranky", 2);
}

// ---------------------------------------------------------------------------
// Group 3 "Page"

DataItem DC_PAGE_items[] = {
    {"Stranka LO", DT_DOUBLE, 0, 0, 0, 1, "Levý okraj"},
    {"Stranka PO", DT_DOUBLE, 0, 0, 0, 1, "Pravý okraj"},
    {"Stranka HO", DT_DOUBLE, 0, 0, 0, 1, "Horní okraj"},
    {"Stranka DO", DT_DOUBLE, 0, 0, 0, 1, "Dolní okraj"},
    {"HeaderFirst", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"HeaderAll", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"FooterFirst", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"FooterAll", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {nullptr},
};

namespace {

// The footer of the other pages: "- ", the page number and " -", centred in
// 9 point; the first page's footer: a single space.
std::string DefaultFooterAll()
{
    // The text is built in a document object and written out as stored rich text, so the page
    // number goes in as a PAGE field and not as a fixed digit. On page 7 the footer reads "- 7 -".
    richedit::TRichDocument doc;
    doc.Clear();
    doc.ParMutable(0).fmt.align = richedit::paCenter;
    richedit::TAttr attr;
    attr.SetSizePt(9);
    // The same 9 point attribute is given to the paragraph itself and to each piece of text
    // inserted below, so no part of the line falls back to the default size.
    doc.ParMutable(0).parAttr = attr;
    uint32_t pos = doc.InsertText(0, "- ", attr);
    doc.InsertTextField(pos, "PAGE", attr);
    // The position is read again from the document's character count because a field need not take
    // up as many characters as its name or its result. Adding a guessed length to the old position
    // could put the closing " -" inside or before the field.
    pos = doc.CharCount(false);
    doc.InsertText(pos, " -", attr);
    return richedit::TRtfWriter::WriteStored(doc);
}

// Unlike the footer of the other pages, this one keeps the default attributes and sets no
// alignment, as a lone space shows nothing. It is still a text of its own, so the first page
// carries no page number.
std::string DefaultFooterFirst()
{
    richedit::TRichDocument doc;
    doc.Clear();
    doc.InsertText(0, " ", richedit::TAttr());
    return richedit::TRtfWriter::WriteStored(doc);
}

// Writes one rich text item from its stored form and then marks it as a default. The footers go
// through here because, unlike the plain setters in the other hooks, writing rich text needs the
// mark put back by hand.
void SetRichDefault(TKaDataClassObject* o, const char* key, const std::string& stored)
{
    TKaRichTextStorage text;
    // If the stored form is refused, the item becomes an empty text, so the caller always ends up
    // with a written item and never with a half-read one.
    if (!text.SetStoredForm(stored))
        text.SetPlainText(TKaString(""));
    o->SetRichText(key, &text);
    // A default stays marked as one.
    unsigned char type = 0;
    // The bit is added with OR after the value has been written, which leaves the item's other
    // flags as they are. Without flag data for the key the value stays set and only the mark is
    // missing. The type that comes back is not used.
    if (unsigned char* flag = o->GetFlagData(key, type))
        *flag |= DS_DEFAULT;
}

}  // namespace

// The four margins and the two footers get values; "HeaderFirst" and "HeaderAll" are not set, so a
// new page set-up has no header of its own.
void DC_PAGE_Defaults(TKaDataClassObject* o)
{
    o->SetDouble("Stranka LO", 2.0);
    o->SetDouble("Stranka PO", 2.0);
    o->SetDouble("Stranka HO", 2.5);
    o->SetDouble("Stranka DO", 2.5);
    // Function statics, so both footers are built on the first call and reused by later ones. This
    // also keeps the rich text code from running while global objects are still being constructed,
    // unless a page object is created that early.
    static const std::string footerAll = DefaultFooterAll();
    static const std::string footerFirst = DefaultFooterFirst();
    SetRichDefault(o, "FooterFirst", footerFirst);
    SetRichDefault(o, "FooterAll", footerAll);
}

// ---------------------------------------------------------------------------
// Group 4 "Print"

DataItem DC_PRINT_items[] = {
    {"Profil", DT_INT32, 0, 0, 0, 1, "Profil vzhledu posudku"},
    {"Symbol div", DT_BYTE, 0, 0, 0, 1, "Dělení"},
    {"Symbol mul", DT_BYTE, 0, 0, 0, 1, "Násobení"},
    {"Symbol dec", DT_BYTE, 0, 0, 0, 1, "Desetinný symbol"},
    {"Symbol tis", DT_BYTE, 0, 0, 0, 1, "Oddělovač tisíců"},
    {"Symbol cur", DT_BYTE, 0, 0, 0, 1, "Formát měny"},
    {"Rek nakl", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Rek bez opot", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Rek nakl bez opot", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Rek bez uprav", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Rek nakl bez uprav", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Chapter new page", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Summa flats", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Typ rekapitulace", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"First num", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Vynos kind", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Use CE font", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"All flats in words", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Embeded fonts", DT_BOOL, 0, 0, 0, 1, nullptr},
    {nullptr},
};

// Several zeros are written out although they look like no choice: for the symbol items, "Typ
// rekapitulace" and "Vynos kind", 0 is the selected first option. Of the five "Rek" switches only
// "Rek bez opot" is turned on, and the other four are not touched.
void DC_PRINT_Defaults(TKaDataClassObject* o)
{
    o->SetInt32("Profil", 1);
    o->SetByte("Symbol div", 0);
    o->SetByte("Symbol mul", 0);
    o->SetByte("Symbol dec", 0);
    o->SetByte("Symbol tis", 0);
    o->SetByte("Symbol cur", 0);
    o->SetBool("Rek bez opot", true);
    o->SetBool("Chapter new page", true);
    o->SetByte("Typ rekapitulace", 0);
    o->SetByte("Vynos kind", 0);
    o->SetBool("Use CE font", true);
}

// ---------------------------------------------------------------------------
// Group 7 "Count"

DataItem DC_COUNT_items[] = {
    {"Zaokr V", DT_DOUBLE, 0, 0, 0, 1, "Zaokrouhlování během výpočtu na"},
    {"Zaokr O", DT_DOUBLE, 0, 0, 0, 1, "Zaokrouhlování cen jednotlivých objektů na"},
    {"Zaokr R", DT_DOUBLE, 0, 0, 0, 1, "Zaokrouhlování výsledné ceny v rekapitulaci na"},
    {"Zaokr C", DT_DOUBLE, 0, 0, 0, 1, "Zaokrouhlování výsledné ceny obecné na"},
    {"Is fixed KI", DT_BOOL, 0, 0, 0, 1, "Použít fixní hodnotu koeficientu Ki"},
    {"Is vypocet K4", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Prepocitavat", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Kapitalizace", DT_DOUBLE, 0, 0, 0, 1, "Míra kapitalizace"},
    {"Urok mira", DT_DOUBLE, 0, 0, 0, 1, "Úroková míra"},
    {"Koeficient inflace", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr},
};

// The "Zaokr" values are the amounts that prices are rounded to, as their captions say, not counts
// of decimals: 0.01 during the calculation, 0.1 for a single object, 10 for the result in the
// recapitulation and 100 for the general price. A 2 meant as two decimals would therefore mean
// rounding to twos. "Is fixed KI" is not set here.
void DC_COUNT_Defaults(TKaDataClassObject* o)
{
    o->SetDouble("Zaokr V", 0.01);
    o->SetDouble("Zaokr O", 0.1);
    o->SetDouble("Zaokr R", 10.0);
    o->SetDouble("Zaokr C", 100.0);
    o->SetBool("Is vypocet K4", true);
    o->SetBool("Prepocitavat", true);
    o->SetDouble("Kapitalizace", 11.0);
    o->SetDouble("Urok mira", 11.0);
    o->SetDouble("Koeficient inflace", 1.0);
}

// ---------------------------------------------------------------------------
// Group 8 "Color"

DataItem DC_COLOR_items[] = {
    {"Take widows colors", DT_BOOL, 0, 0, 0, 1, "Přebírat nastavení barev z MS Windows"},
    {"ColorItem", DT_ARRAY, DT_DWORD, kColorItemCount, 0, 1, nullptr},
    {nullptr},
};

// Maps a colour item to the Windows colour it follows by its place in the table, so the order of
// the table is the meaning of the stored "ColorItem" indexes. Index 0 gives COLOR_HIGHLIGHT and
// index 8 COLOR_BTNFACE, while -1 or 12 falls outside the table and gives COLOR_WINDOW.
int ColorItemSystemColor(int index)
{
    // The array is sized by kColorItemCount. An entry too many does not compile, but raising the
    // count without adding an entry does, and the missing one becomes 0, which is COLOR_SCROLLBAR.
    static const int colors[kColorItemCount] = {
        COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, COLOR_WINDOW,  COLOR_WINDOWTEXT,
        COLOR_WINDOW,    COLOR_WINDOWTEXT,    COLOR_BTNFACE, COLOR_WINDOWTEXT,
        COLOR_BTNFACE,   COLOR_BTNTEXT,       COLOR_INACTIVECAPTION, COLOR_INACTIVECAPTIONTEXT,
    };
    return index >= 0 && index < kColorItemCount ? colors[index] : COLOR_WINDOW;
}

// Keys are stored names, so the spelling "widows" has to stay the same here and in DC_COLOR_items.
void DC_COLOR_Defaults(TKaDataClassObject* o)
{
    o->SetBool("Take widows colors", true);
    // GetSysColor returns the colour as it is at this moment, so the items hold a snapshot: a
    // later change of the Windows colours does not alter values already stored. The bound is the
    // same constant that sizes the array in DC_COLOR_items.
    for (unsigned short i = 0; i < kColorItemCount; ++i)
        o->SetDword("ColorItem.%", GetSysColor(ColorItemSystemColor(i)), i);
}

// ---------------------------------------------------------------------------
// Group 9 "Quorvia"

DataItem DC_QZ_OPTION_items[] = {
    {"Host", DT_STRING, 0, 0, 0, 1, "WWW adresa Dorveny"},
    {"Service", DT_STRING, 0, 0, 0, 1, "Webová služba"},
    {"SOAPSettings", DT_STRING, 0, 0, 0, 1, nullptr},
    {"UsedProxy", DT_BOOL, 0, 0, 0, 1, "Použít proxy server"},
    {"ProxyServer", DT_STRING, 0, 0, 0, 1, "Proxy server"},
    {"ProxyPort", DT_DWORD, 0, 0, 0, 1, "Proxy port"},
    {"ProxyPassword", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Certificate", DT_STRING, 0, 0, 0, 1, "Název certifikátu"},
    {"XML file", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Interní odhad", DT_BYTE, 0, 0, 0, 1, "Verze programu pro"},
    {"Technik", DT_STRING, 0, 0, 0, 1, "Jméno a příjmení technika"},
    {"Technik ičo", DT_BOOK_CODE, 0, 0, 0, 1, "Technik banky"},
    {"External", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Brand", DT_DWORD, 0, 0, 0, 0, nullptr},
    {"IdOdh", DT_DWORD, 0, 0, 0, 1, "Identifikace odhadce"},
    {nullptr},
};

// The port is preset although "UsedProxy" is not switched on, so a user who turns the proxy on has
// only the server left to name. The service path starts with a slash and the host ends without
// one, so the two fit together as they stand.
void DC_QZ_OPTION_Defaults(TKaDataClassObject* o)
{
    o->SetString("Host", kDefaultEFilingHost);
    o->SetString("Service", "/soap/dorvenaconnector.asmx");
    o->SetDword("ProxyPort", 80);
    o->SetByte("Interní odhad", 0);
}

// ---------------------------------------------------------------------------
// Group 11 "Znalecky denik"

DataItem DC_ZD_FILTR_OPTIONS_items[] = {
    {"Datum vyhotovení", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Datum od", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Datum do", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Metodiky", DT_BYTE, 0, 0, 0, 1, nullptr},
    {nullptr},
};

// Only the two selection bytes are set. "Datum od" and "Datum do" are text items and get no value,
// so a new filter carries no date limits.
void DC_ZD_FILTR_OPTIONS_Defaults(TKaDataClassObject* o)
{
    o->SetByte("Datum vyhotovení", 0);
    o->SetByte("Metodiky", 0);
}

DataItem DC_ZD_OPTIONS_items[] = {
    {"Akce_novy_objednatel", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Akce_zmeneny_objednatel", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Akce_novy_odhad", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Akce_znamy_odhad", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Denik_detail_automaticky", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Filtr", DT_DATA_OBJECT, &DC_ZD_FILTR_OPTIONS, 0, 0, 1, nullptr},
    {nullptr},
};

// The four "Akce" bytes all start at 1, not 0, so leaving one of them out would change its
// behaviour and not just its wording. Creating "Filtr" last brings in the nested filter object,
// whose own values come from DC_ZD_FILTR_OPTIONS_Defaults.
void DC_ZD_OPTIONS_Defaults(TKaDataClassObject* o)
{
    o->SetByte("Akce_novy_objednatel", 1);
    o->SetByte("Akce_zmeneny_objednatel", 1);
    o->SetByte("Akce_novy_odhad", 1);
    o->SetByte("Akce_znamy_odhad", 1);
    o->SetBool("Denik_detail_automaticky", true);
    o->CreateDataObject("Filtr");
}

// ---------------------------------------------------------------------------
// Group 10 "Komunikace"

DataItem DC_KOMUNIKACE_items[] = {
    {"Pouzit interni e-mail", DT_BOOL, 0, 0, 0, 1, "Použít vnitřního klienta elektronické pošty"},
    {"Odesilatel jmeno", DT_STRING, 0, 0, 0, 1, "Zobrazované jméno odesílatele"},
    {"Odesilatel email", DT_STRING, 0, 0, 0, 1, "Vaše adresa elektronické pošty"},
    {"SMTP pouzit manual", DT_BOOL, 0, 0, 0, 1, "Použít manuální nastavení SMTP serveru"},
    {"SMTP server", DT_STRING, 0, 0, 0, 1, "Adresa"},
    {"SMTP port", DT_WORD, 0, 0, 0, 1, "Port"},
    {"SMTP pouzit auth", DT_BOOL, 0, 0, 0, 1, "Server vyžaduje ověření přístupu"},
    {"SMTP uzivatelske jmeno", DT_STRING, 0, 0, 0, 1, "Uživatelské jméno"},
    {"SMTP heslo", DT_STRING, 0, 0, 0, 1, "Heslo"},
    {nullptr},
};

// 25 is the standard SMTP port. The item is a DT_WORD, hence SetWord, while the proxy port of
// group 9 is a DT_DWORD and is written with SetDword.
void DC_KOMUNIKACE_Defaults(TKaDataClassObject* o) { o->SetWord("SMTP port", 25); }

// ---------------------------------------------------------------------------
// The root

DataItem DC_OPTIONS_items[] = {
    {"Adresar", DT_DATA_OBJECT, &DC_ADRESAR, 0, 0, 1, nullptr},
    {"Program", DT_DATA_OBJECT, &DC_PROGRAM, 0, 0, 1, nullptr},
    {"Page", DT_DATA_OBJECT, &DC_PAGE, 0, 0, 1, nullptr},
    {"Print", DT_DATA_OBJECT, &DC_PRINT, 0, 0, 1, nullptr},
    {"User", DT_DATA_OBJECT, &DC_USER, 0, 0, 1, nullptr},
    {"User2", DT_DATA_OBJECT, &DC_USER, 0, 0, 1, nullptr},
    {"Count", DT_DATA_OBJECT, &DC_COUNT, 0, 0, 1, nullptr},
    {"Color", DT_DATA_OBJECT, &DC_COLOR, 0, 0, 1, nullptr},
    {"Quorvia", DT_DATA_OBJECT, &DC_QZ_OPTION, 0, 0, 1, nullptr},
    {"Znalecky denik", DT_DATA_OBJECT, &DC_ZD_OPTIONS, 0, 0, 1, nullptr},
    {"Komunikace", DT_DATA_OBJECT, &DC_KOMUNIKACE, 0, 0, 1, nullptr},
    {nullptr},
};

// Creates every group named in DC_OPTIONS_items. A group added to that table must be added here
// too, or a new options object starts without it.
void DC_OPTIONS_Defaults(TKaDataClassObject* o)
{
    // The order is that of the item table, not of the group numbers: "Znalecky denik", group 11,
    // stands before "Komunikace", group 10. A position in this list must not be taken for a group
    // number.
    static const char* const groups[] = {"Adresar", "Program", "Page",    "Print",          "User",      "User2",
                                         "Count",   "Color",   "Quorvia", "Znalecky denik", "Komunikace"};
    for (const char* g : groups)
        o->CreateDataObject(g);
}

// Registration order: the classes a class refers to come first.
TKaDataClass DC_ADRESAR("DC_ADRESAR", 0, DC_ADRESAR_items, 0, DC_ADRESAR_Defaults, nullptr, true);
// Objects of one source file are constructed in the order of their definitions, which is what
// makes the order of these lines count. The item tables above could already hold the addresses of
// these objects, since taking an address does not need a constructed object.
TKaDataClass DC_USER("DC_USER", 0, DC_USER_items, 0, DC_USER_Defaults, nullptr, true);
TKaDataClass DC_PROGRAM("DC_PROGRAM", 0, DC_PROGRAM_items, 0, DC_PROGRAM_Defaults, nullptr, true);
TKaDataClass DC_PAGE("DC_PAGE", 0, DC_PAGE_items, 0, DC_PAGE_Defaults, nullptr, true);
TKaDataClass DC_PRINT("DC_PRINT", 0, DC_PRINT_items, 0, DC_PRINT_Defaults, nullptr, true);
TKaDataClass DC_COUNT("DC_COUNT", 0, DC_COUNT_items, 0, DC_COUNT_Defaults, nullptr, true);
TKaDataClass DC_COLOR("DC_COLOR", 0, DC_COLOR_items, 0, DC_COLOR_Defaults, nullptr, true);
TKaDataClass DC_QZ_OPTION("DC_QZ_OPTION", 0, DC_QZ_OPTION_items, 0, DC_QZ_OPTION_Defaults, nullptr, true);
// Has to stay ahead of DC_ZD_OPTIONS, whose "Filtr" item refers to it.
TKaDataClass DC_ZD_FILTR_OPTIONS("DC_ZD_FILTR_OPTIONS", 0, DC_ZD_FILTR_OPTIONS_items, 0,
                                 DC_ZD_FILTR_OPTIONS_Defaults, nullptr, true);
TKaDataClass DC_ZD_OPTIONS("DC_ZD_OPTIONS", 0, DC_ZD_OPTIONS_items, 0, DC_ZD_OPTIONS_Defaults, nullptr, true);
TKaDataClass DC_KOMUNIKACE("DC_KOMUNIKACE", 0, DC_KOMUNIKACE_items, 0, DC_KOMUNIKACE_Defaults, nullptr, true);
// Stays last because its items refer to ten of the classes above directly and to the filter class
// through DC_ZD_OPTIONS.
TKaDataClass DC_OPTIONS("DC_OPTIONS", 0, DC_OPTIONS_items, 0, DC_OPTIONS_Defaults, nullptr, true);

namespace {
// Repeats the order of the definitions above for registering and unregistering by hand. A new
// option class needs an entry here as well, placed before the first class that refers to it.
TKaDataClass* const kOptionClasses[] = {&DC_ADRESAR,   &DC_USER,          &DC_PROGRAM,   &DC_PAGE,
                                        &DC_PRINT,     &DC_COUNT,         &DC_COLOR,     &DC_QZ_OPTION,
                                        &DC_ZD_FILTR_OPTIONS, &DC_ZD_OPTIONS, &DC_KOMUNIKACE, &DC_OPTIONS};
}

// The check makes repeated calls harmless: a class that registered itself at load is passed over,
// and only those taken out earlier are put back.
void RegisterOptionClasses()
{
    for (TKaDataClass* c : kOptionClasses)
        if (!TKaDataClass::IsRegistredDC(c))
            TKaDataClass::RegisterDataClass(c);
}

void UnregisterOptionClasses()
{
    // Runs from index 11 down to 0, so DC_OPTIONS goes first and no class is removed while one
    // that refers to it is still registered. The cast to int is needed because an unsigned index
    // would never drop below 0 and the loop would not end.
    for (int i = static_cast<int>(std::size(kOptionClasses)) - 1; i >= 0; --i)
        if (TKaDataClass::IsRegistredDC(kOptionClasses[i]))
            TKaDataClass::UnRegisterDataClass(kOptionClasses[i]);
}

namespace {

// "Begin overwrite" of the live options, read at each use: a change made in
// the options window holds from its confirmation on.
bool BeginOverwriteOption()
{
    // Without a program group the answer is true, the same value that DC_PROGRAM_Defaults gives
    // the item, so the edit fields behave alike before and after the options exist.
    TKaDataObject* program = GetOptionGroup(OG_PROGRAM);
    return program ? program->GetBool("Begin overwrite") : true;
}

}  // namespace

// Hands over the function itself and not its present result, which is why a later change of the
// option needs no second call. Without Globals nothing is installed and nothing is reported, so
// this has to run after Globals has been created; running it again only stores the same pointer.
void InstallEditOptionSwitches()
{
    if (Globals)
        Globals->ClearOnTypeSource = &BeginOverwriteOption;
}
