// The static catalogues of the request interface: every (property, method)
// combination the system delivers, with the property's name and unit, the
// condition of measurement, a description of the method and its source.
#include "propinterface/InterfaceState.h"

namespace propinterface {

namespace {
// The position in kProperties is the key: entry i describes property i + 1, so property 4 reads
// entry 3, "Normal Boiling Point" in "K". An entry inserted in the middle would give each later
// property its neighbour's name and unit.
struct PropertyName {
    const char* name;
    const char* unit;
};

// Properties 1 to 29.
constexpr PropertyName kProperties[] = {
    {"LogP - Logarith(partition coefficient n-octanol/water)", "Unitless"},
    {"Molar Refraction", "cm3/mol"},
    {"Henry`s Law Constant", "Unitless"},
    {"Normal Boiling Point", "K"},
    {"Freezing Point", "K"},
    {"Critical Temperature", "K"},
    {"Critical Pressure", "Bar"},
    {"Critical Volume", "cm3/mol"},
    {"Heat of Formation", "kJ/mol"},
    {"Gibbs Energy", "kJ/mol"},
    {"Ideal gas thermal capacity", "J/(mol K)"},
    {"Synonymes for molecular name", "Unitless"},
    {"Molecular formula", "Unitless"},
    {"Chemical Abstracts Service Registry Number", "Unitless"},
    {"Quarnet Registry Number", "Unitless"},
    {"Quarnet Reference", "Unitless"},
    {"Merck number in The Merck Index, Eleventh Edition", "Unitless"},
    {"Molecular weight (relative molar mass)", "g/mol"},
    {"Other solubilities", "Unitless"},
    {"Vapor pressure in kPa", "kPa"},
    {"Boiling point at a pressure of 760mmHg (101.325kPa).", "C"},
    {"Melting point", "C"},
    {"Density", "g/cm3"},
    {"Refractive index", "Unitless"},
    {"Logarithm(partition coefficient cyclohexane/water)", "Unitless"},
    {"Vapor pressure in Pa", "Pa"},
    {"Entropy", "cal/mol.K"},
    {"pKa", "Unitless"},
    {"Water solubility", "mg/L"},
};

// The kD texts are handed to clients by pointer, exactly as they stand. They are literals with
// static storage, so catalogue records can hold the pointers without copies. This one belongs to
// property 1, method 11.
constexpr const char* kD1 = "Method that includes 94 atomic contributions evaluated from 830 molecules by "
                            "least squares analysis. The "
                            "method works with a standard deviation 0.47 Log(p) units and can handle with "
                            "hydrogen, oxygen, nitrogen, "
                            "sulfur and halogens.";
constexpr const char* kD2 = "Method includes 120 atomic contributions evaluated from 893 molecules by least "
                            "squares analysis. Besides atoms "
                            "introduced for method I. it can handle with phosphorus and selenium atoms. The "
                            "method works with a standard "
                            "deviation 0.50 Log(p) units";
constexpr const char* kD3 = "Method based on 222 atomic contributions calculated from 1868 molecules by "
                            "least squares analysis. The method "
                            "allows calculation of Log(p)'s with a standard deviation of 0.43 Log(p) units "
                            "and can handle with hydrogen, "
                            "oxygen, nitrogen, sulfur, halogens and phosphorus atoms. If this method is "
                            "applied on the molecules with "
                            "internal hydrogen bonds, the standard deviation is 0.83 log(p) units";
constexpr const char* kD4 = "Method that includes 93 atomic contributions evaluated from 504 molecules by "
                            "using a constrained least-squares "
                            "technique. The method works with a standard deviation 1.27 and can handle with "
                            "hydrogen, oxygen, nitrogen, "
                            "sulfur and halogens.";
// Belongs to property 2, method 12, which shares the reference kR2 with property 1, method 12.
constexpr const char* kD5 =
    "Method that includes 120 atomic contributions evaluated from 538 molecules by using a constrained least "
    "squares analysis. Besides atoms introduced for method I. it can handle with phosphorus and selenium "
    "atoms. The "
    "method works with a standard deviation 0.77.";
// Belongs to property 3, method 16, row 7 of the catalogue. The Catalogues test compares its
// opening words letter by letter, so a change of spelling here has to be made there too.
constexpr const char* kD6 = "Aproach based on bond contribution method. The method uses 59 bond contribution "
                            "values and 15 correction "
                            "factors. The contributions were calculated by last-squares analysis using "
                            "345-chemical data set. The method "
                            "works with a mean error 0.30 and standard deviation 0.45 log units and can "
                            "handle with carbon, hydrogen, "
                            "oxygen, nitrogen, sulfur, phosphorus and halogens";
// The equation is text for the reader of the catalogue; nothing here evaluates it.
constexpr const char* kD7 =
    "In this method the log(1/H) is calculated from equation found using linear regression: log(1/H) = -0.34 "
    "X + "
    "sum(Gi) + 0.40, (n = 229, r = 0.994, s = 0.20 ) where X is first-order connectivity index, sum(Gi) is "
    "sum of "
    "atomic and group  contributions. The multifunctional compounds were omitted from this study. This "
    "method "
    "should not be used for the compounds where the distant polar interaction are recognized";
constexpr const char* kD8 =
    "The method was tested on 438 diverse organic compounds. The average absolute error found "
    "was 12.9 K, and the standart deviation of the error was 17.9 K.";
constexpr const char* kD9 = "The method was developed using a data base of 4426 diverse organic compounds. "
                            "With this data set, boiling "
                            "point prediction had an average absolute error of 15.5 K corresponding to a 3.2 "
                            "average percent error. For a "
                            "data set of 6584 other compounds, not used in deriving the method, the average "
                            "absolute error was 20.4 K with "
                            "a 4.3 average percent error.";
constexpr const char* kD10 =
    "The method, when tested with 388 simple and complex organic compounds, the average "
    "absolute error was 23 K and the average of the absolute percent error was 11%.";
constexpr const char* kD11 =
    "The method was tested on 400 diverse organic compounds, the mean of the absolute error "
    "was 4.8 K and average of the absolute percent error was 0.8%";
constexpr const char* kD12 =
    "The method was tested on 390 diverse organic compounds, the mean of the absolute error "
    "was 2.1 bar and average of the absolute percent error was 5.2%";
constexpr const char* kD13 =
    "The method was tested on 310 diverse organic compounds, the mean of the absolute error "
    "was 7.5 cm3/mol and average of the absolute percent error was 2.3%";

// References are shared between rows: kR2 serves method 12 of properties 1 and 2, and kR7 serves
// every row of method 14. Editing one changes each row that names it.
constexpr const char* kR1 = "J.Comput.Chem.,9,80(1988).";
constexpr const char* kR2 = "J.Chem.Inf.Comput.Sci.,29,1163(1989)";
constexpr const char* kR3 = "Eur.J.Med.Chem.- Chim.Ther.,19,71(1984)";
constexpr const char* kR4 = "J.Chem.Inf.Comput.Sci.,27,21(1987)";
constexpr const char* kR5 = "Environ.Toxicol.Chem.10,1283(1991)";
constexpr const char* kR6 = "Computers Chem.16,41(1992)";
constexpr const char* kR7 = "The properties of Gases and Liquids, 4th ed.1987.";
constexpr const char* kR8 = "J.Chem.Inf.Comput.Sci.,34,581-587(1994)";

// A row holds what depends on the property and method together. Name and unit depend on the
// property alone and are looked up in kProperties when the full catalogue is filled.
struct CatalogRow {
    int32_t property;
    int32_t method;
    // Texts that a row does not have are empty strings, not null, so clients can read each field
    // without a test.
    const char* condition;
    const char* description;
    const char* reference;
};

// The order is part of the result: both catalogues keep it and the tests address rows by index.
// These twenty rows take indexes 0 to 19; property 4, method 14 is row 10, after four, three and
// three rows for properties 1 to 3. Inserting a row shifts all that follow.
constexpr CatalogRow kEstimatedRows[] = {
    {1, 11, "", kD1, kR1},
    {1, 12, "", kD2, kR2},
    {1, 13, "", kD3, kR3},
    {1, 10, "", "", ""},
    {2, 11, "", kD4, kR4},
    {2, 12, "", kD5, kR2},
    {2, 10, "", "", ""},
    {3, 16, "", kD6, kR5},
    {3, 17, "", kD7, kR6},
    {3, 10, "", "", ""},
    {4, 14, "p=1atm", kD8, kR7},
    {4, 15, "p=1atm", kD9, kR8},
    {5, 14, "p=1atm", kD10, kR7},
    {6, 14, "", kD11, kR7},
    {7, 14, "", kD12, kR7},
    {8, 14, "", kD13, kR7},
    {9, 14, "T=298.15K, p=1atm", "", kR7},
    {9, 10, "", "", ""},
    {10, 14, "T=298.15K,p=1atm", "", kR7},
    {11, 14, "p=1atm", "", kR7},
};
// Has to stay one above the highest property in kEstimatedRows; otherwise combinations would be
// repeated or left out where the two parts meet.
constexpr int32_t kFirstDatabaseOnly = 12;
// Has to match the number of entries in kProperties, because FillFullCatalog indexes that table
// without a range check.
constexpr int32_t kLastProperty = 29;
constexpr int32_t kMethodDatabase = 10;

// The single source of rows for both catalogues. Since each is filled through this function, row i
// of the short one and row i of the full one name the same property and method.
template <typename Add> void ForEachRow(Add add) {
    for (const CatalogRow& row : kEstimatedRows)
        add(row);
    // Generates one row without texts for each of the properties 12 to 29. These 18 rows follow
    // the 20 above, which makes 38 in total: property 12 is row 20 and property 29 is row 37.
    for (int32_t p = kFirstDatabaseOnly; p <= kLastProperty; ++p)
        add(CatalogRow{p, kMethodDatabase, "", "", ""});
}
} // namespace

// Appends without clearing, so the caller passes an empty list; a second call on the same list
// would double the rows to 76.
void FillShortCatalog(OwnedRecordList<PropertyMethodPair>& catalog) {
    ForEachRow([&](const CatalogRow& row) { catalog.Add({row.property, row.method}); });
}

// Appends like FillShortCatalog; CatalogFull calls it only while the list is empty.
void FillFullCatalog(OwnedRecordList<PropertyCatalogEntry>& catalog) {
    ForEachRow([&](const CatalogRow& row) {
        // Property numbers start at 1 and the table at 0, so property 1 reads entry 0.
        const PropertyName& name = kProperties[row.property - 1];
        // The values follow the field order of PropertyCatalogEntry, which differs from that of
        // CatalogRow: the description comes before the unit and the condition after it. All five
        // texts have the same type, so a swapped pair would still compile.
        catalog.Add(
            {row.property, row.method, name.name, row.description, name.unit, row.condition, row.reference});
    });
}

} // namespace propinterface
