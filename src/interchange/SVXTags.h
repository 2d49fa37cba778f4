// The tags of the interchange format: property tags with their XML attribute
// names, object tags with their XML element names, and the lookups between them.
#pragma once

#include <cstdint>
#include <string>

// Property tags, named after their XML attribute names.
namespace SVXProp {
// These numbers are what the binary form stores, so an existing value must not change. A new tag
// that should have an XML name also needs a row in kPropertyNames in SVXTags.cpp; without it the
// tag is written under its generated "attrib" name. Values have to stay below 0x8000, where the
// object tags begin.
constexpr uint16_t CreationUserName = 0x0001;
constexpr uint16_t CreationDate = 0x0002;
constexpr uint16_t CreationProgram = 0x0003;
constexpr uint16_t ModificationUserName = 0x0004;
constexpr uint16_t ModificationDate = 0x0005;
constexpr uint16_t ModificationProgram = 0x0006;
// The numbering has gaps, here 0x0007. A tag that falls in a gap has no name and is written in the
// generated form, as "attrib0007".
constexpr uint16_t Name = 0x0008;
constexpr uint16_t Comment = 0x0009;
constexpr uint16_t Z = 0x000A;
constexpr uint16_t RegistryNumber = 0x000B;
constexpr uint16_t RegistryAuthority = 0x000C;
constexpr uint16_t RepresentsProperty = 0x000E;
constexpr uint16_t IgnoreWarnings = 0x000F;
constexpr uint16_t Warning = 0x0010;
constexpr uint16_t Visible = 0x0011;
constexpr uint16_t FontTable = 0x0100;
// A point. SVXSplitter keeps its position under this tag and writes it in both forms whatever its
// value.
constexpr uint16_t p = 0x0200;
constexpr uint16_t xyz = 0x0201;
// Also a point; SVXTemplateGrid writes it after its pane height and its row and column counts.
constexpr uint16_t extent = 0x0202;
constexpr uint16_t extent3D = 0x0203;
constexpr uint16_t BoundingBox = 0x0204;
// SVXText stores this as a plain 32-bit integer in both forms and leaves it out when it is 0.
constexpr uint16_t RotationAngle = 0x0205;
constexpr uint16_t BoundsInParent = 0x0206;
constexpr uint16_t ColorTable = 0x0300;
constexpr uint16_t color = 0x0301;
constexpr uint16_t bgcolor = 0x0302;
// Takes its values from the SVXNodeType namespace below.
constexpr uint16_t NodeType = 0x0400;
constexpr uint16_t LabelDisplay = 0x0401;
constexpr uint16_t Element = 0x0402;
constexpr uint16_t ElementList = 0x0403;
constexpr uint16_t NodeFormula = 0x0404;
constexpr uint16_t Isotope = 0x0420;
constexpr uint16_t Charge = 0x0421;
constexpr uint16_t Radical = 0x0422;
constexpr uint16_t FreeSites = 0x0423;
constexpr uint16_t ImplicitHydrogens = 0x0424;
constexpr uint16_t RingBondCount = 0x0425;
constexpr uint16_t UnsaturatedBonds = 0x0426;
constexpr uint16_t RxnChange = 0x0427;
constexpr uint16_t RxnStereo = 0x0428;
constexpr uint16_t AbnormalValence = 0x0429;
constexpr uint16_t NumHydrogens = 0x042B;
constexpr uint16_t HDot = 0x042E;
constexpr uint16_t HDash = 0x042F;
constexpr uint16_t Geometry = 0x0430;
constexpr uint16_t BondOrdering = 0x0431;
constexpr uint16_t Attachments = 0x0432;
constexpr uint16_t GenericNickname = 0x0433;
constexpr uint16_t AltGroupID = 0x0434;
constexpr uint16_t SubstituentsUpTo = 0x0435;
constexpr uint16_t SubstituentsExactly = 0x0436;
constexpr uint16_t AS = 0x0437;
constexpr uint16_t Translation = 0x0438;
constexpr uint16_t AtomNumber = 0x0439;
constexpr uint16_t ShowAtomQuery = 0x043A;
constexpr uint16_t ShowAtomStereo = 0x043B;
constexpr uint16_t ShowAtomNumber = 0x043C;
constexpr uint16_t LinkCountLow = 0x043D;
constexpr uint16_t LinkCountHigh = 0x043E;
constexpr uint16_t Racemic = 0x0500;
constexpr uint16_t Absolute = 0x0501;
constexpr uint16_t Relative = 0x0502;
constexpr uint16_t Formula = 0x0503;
constexpr uint16_t Weight = 0x0504;
constexpr uint16_t ConnectionOrder = 0x0505;
// Its values are bits, so SVXBondOrder::Dative is one flag among them and not the next number in a
// sequence.
constexpr uint16_t Order = 0x0600;
constexpr uint16_t Display = 0x0601;
constexpr uint16_t Display2 = 0x0602;
constexpr uint16_t DoublePosition = 0x0603;
constexpr uint16_t B = 0x0604;
constexpr uint16_t E = 0x0605;
constexpr uint16_t Topology = 0x0606;
constexpr uint16_t RxnParticipation = 0x0607;
constexpr uint16_t BeginAttach = 0x0608;
constexpr uint16_t EndAttach = 0x0609;
constexpr uint16_t BS = 0x060A;
constexpr uint16_t BondCircularOrdering = 0x060B;
constexpr uint16_t ShowBondQuery = 0x060C;
constexpr uint16_t ShowBondStereo = 0x060D;
// The styled string of SVXText, with its style runs in front of the text bytes. SVXObj::Text is a
// different constant, the tag of the text object itself, so the namespace matters.
constexpr uint16_t Text = 0x0700;
// SVXText writes one signed byte, but reads whatever length the property gives.
constexpr uint16_t Justification = 0x0701;
// The binary form of SVXText holds this in 16 bits, converted to twentieths. In XML the value 1 is
// spelled "auto".
constexpr uint16_t LineHeight = 0x0702;
// SVXText accepts two widths when reading: two bytes hold a whole number, other lengths are taken
// as the 16.16 value itself. It writes the two-byte form.
constexpr uint16_t WordWrapWidth = 0x0703;
// A 16-bit count followed by that many 16-bit starts, so three starts make a value of 2 * 3 + 2 =
// 8 bytes.
constexpr uint16_t LineStarts = 0x0704;
// The binary reader of SVXText also takes the older codes 7 to 9 and 13 to 15 and turns them into
// the present values 0 to 5.
constexpr uint16_t LabelAlignment = 0x0705;
constexpr uint16_t LabelLineHeight = 0x0706;
constexpr uint16_t CaptionLineHeight = 0x0707;
constexpr uint16_t MacPrintInfo = 0x0800;
constexpr uint16_t WinPrintInfo = 0x0801;
constexpr uint16_t PrintMargins = 0x0802;
constexpr uint16_t ChainAngle = 0x0803;
constexpr uint16_t BondSpacing = 0x0804;
constexpr uint16_t BondLength = 0x0805;
constexpr uint16_t BoldWidth = 0x0806;
constexpr uint16_t LineWidth = 0x0807;
constexpr uint16_t MarginWidth = 0x0808;
constexpr uint16_t HashSpacing = 0x0809;
// The two numbers skipped before this one, 0x080A and 0x080B, are taken: they are LabelStyle and
// CaptionStyle at the end of the namespace.
constexpr uint16_t CaptionJustification = 0x080C;
constexpr uint16_t FractionalWidths = 0x080D;
constexpr uint16_t Magnification = 0x080E;
constexpr uint16_t WidthPages = 0x080F;
constexpr uint16_t HeightPages = 0x0810;
constexpr uint16_t DrawingSpace = 0x0811;
constexpr uint16_t Width = 0x0812;
constexpr uint16_t Height = 0x0813;
constexpr uint16_t PageOverlap = 0x0814;
constexpr uint16_t Header = 0x0815;
constexpr uint16_t HeaderPosition = 0x0816;
constexpr uint16_t Footer = 0x0817;
constexpr uint16_t FooterPosition = 0x0818;
constexpr uint16_t PrintTrimMarks = 0x0819;
constexpr uint16_t LabelFont = 0x081A;
constexpr uint16_t CaptionFont = 0x081B;
constexpr uint16_t LabelSize = 0x081C;
constexpr uint16_t CaptionSize = 0x081D;
constexpr uint16_t LabelFace = 0x081E;
constexpr uint16_t CaptionFace = 0x081F;
constexpr uint16_t LabelColor = 0x0820;
constexpr uint16_t CaptionColor = 0x0821;
constexpr uint16_t BondSpacingAbs = 0x0822;
constexpr uint16_t LabelJustification = 0x0823;
constexpr uint16_t FixInPlaceExtent = 0x0824;
constexpr uint16_t Side = 0x0825;
constexpr uint16_t WindowIsZoomed = 0x0900;
constexpr uint16_t WindowPosition = 0x0901;
constexpr uint16_t WindowSize = 0x0902;
constexpr uint16_t GraphicType = 0x0A00;
constexpr uint16_t LineType = 0x0A01;
constexpr uint16_t ArrowType = 0x0A02;
constexpr uint16_t RectangleType = 0x0A03;
constexpr uint16_t OvalType = 0x0A04;
constexpr uint16_t OrbitalType = 0x0A05;
constexpr uint16_t BracketType = 0x0A06;
constexpr uint16_t SymbolType = 0x0A07;
constexpr uint16_t CurveType = 0x0A08;
constexpr uint16_t HeadSize = 0x0A20;
constexpr uint16_t AngularSize = 0x0A21;
constexpr uint16_t LipSize = 0x0A22;
constexpr uint16_t CurvePoints = 0x0A23;
constexpr uint16_t BracketUsage = 0x0A24;
constexpr uint16_t PolymerRepeatPattern = 0x0A25;
constexpr uint16_t PolymerFlipType = 0x0A26;
constexpr uint16_t BracketedObjectIDs = 0x0A27;
constexpr uint16_t RepeatCount = 0x0A28;
constexpr uint16_t ComponentOrder = 0x0A29;
constexpr uint16_t SRULabel = 0x0A2A;
constexpr uint16_t GraphicID = 0x0A2B;
constexpr uint16_t BondID = 0x0A2C;
constexpr uint16_t InnerAtomID = 0x0A2D;
constexpr uint16_t Edition = 0x0A60;
constexpr uint16_t EditionAlias = 0x0A61;
constexpr uint16_t MacPICT = 0x0A62;
constexpr uint16_t WindowsMetafile = 0x0A63;
constexpr uint16_t OLEObject = 0x0A64;
constexpr uint16_t XSpacing = 0x0A80;
constexpr uint16_t XLow = 0x0A81;
constexpr uint16_t XType = 0x0A82;
constexpr uint16_t YType = 0x0A83;
constexpr uint16_t XAxisLabel = 0x0A84;
constexpr uint16_t YAxisLabel = 0x0A85;
// 0x0A86, just before this one, is SpectrumData, which is listed with the tags that have no XML
// name.
constexpr uint16_t Class = 0x0A87;
constexpr uint16_t YLow = 0x0A88;
constexpr uint16_t YScale = 0x0A89;
constexpr uint16_t TextFrame = 0x0B00;
constexpr uint16_t GroupFrame = 0x0B01;
constexpr uint16_t Valence = 0x0B02;
constexpr uint16_t ReactionStepAtomMap = 0x0C00;
constexpr uint16_t ReactionStepReactants = 0x0C01;
constexpr uint16_t ReactionStepProducts = 0x0C02;
constexpr uint16_t ReactionStepPlusses = 0x0C03;
constexpr uint16_t ReactionStepArrows = 0x0C04;
constexpr uint16_t TagType = 0x0D00;
constexpr uint16_t Tracking = 0x0D03;
constexpr uint16_t Persistent = 0x0D04;
constexpr uint16_t Value = 0x0D05;
constexpr uint16_t PositioningType = 0x0D06;
constexpr uint16_t PositioningAngle = 0x0D07;
constexpr uint16_t PositioningOffset = 0x0D08;
constexpr uint16_t SequenceIdentifier = 0x0E00;
constexpr uint16_t CrossReferenceContainer = 0x0F00;
constexpr uint16_t CrossReferenceDocument = 0x0F01;
constexpr uint16_t CrossReferenceIdentifier = 0x0F02;
constexpr uint16_t CrossReferenceSequence = 0x0F03;
// A 32-bit value in the template grid, while NumRows and NumColumns are 16-bit.
constexpr uint16_t PaneHeight = 0x1000;
constexpr uint16_t NumRows = 0x1001;
constexpr uint16_t NumColumns = 0x1002;
constexpr uint16_t Integral = 0x1100;
constexpr uint16_t SplitterPositions = 0x1FF0;
// SVXSplitter writes one byte, and nothing at all for 0; when reading it takes the first byte and
// skips any others.
constexpr uint16_t PageDefinition = 0x1FF1;
// Tags without an XML name.
constexpr uint16_t LabelStyle = 0x080A;
// SVXTagToAttributeName gives "attrib080b" for this tag, and SVXFallbackNameToTag leads from there
// back to 0x080B.
constexpr uint16_t CaptionStyle = 0x080B;
// Becomes "attrib0a86" in the same way. SVXAttributeNameToTag gives 0 for that name, since it
// knows just the listed names.
constexpr uint16_t SpectrumData = 0x0A86;
}  // namespace SVXProp

// The values of the NodeType property, as SVXNodeTypeTable names them.
namespace SVXNodeType {
// Consecutive values from 0 to 13 in one declaration, all of type int32_t. Some names recur in
// SVXProp and SVXObj with other meanings: Element is 1 here but the tag 0x0402 there, so keep the
// names qualified.
constexpr int32_t Unspecified = 0, Element = 1, ElementList = 2, ElementListNickname = 3, Nickname = 4,
                  Fragment = 5, Formula = 6, GenericNickname = 7, AnonymousAlternativeGroup = 8,
                  NamedAlternativeGroup = 9, MultiAttachment = 10, VariableAttachment = 11,
                  ExternalConnectionPoint = 12, LinkNode = 13;
} // namespace SVXNodeType

// The dative bond of the Order property, whose values are bits.
namespace SVXBondOrder {
// A single bit, 4096 in decimal.
constexpr int32_t Dative = 0x1000;
} // namespace SVXBondOrder

// Object tags.
namespace SVXObj {
// Object tags have the top bit set and property tags do not, so a tag's number alone tells the two
// kinds apart. SVXFallbackNameToTag relies on this when it refuses values from 0x8000 up. Each
// object tag except UnknownElement has a row in kElementNames, and a new one needs a row too, or
// its element name will not be recognised.
constexpr uint16_t Document = 0x8000;
constexpr uint16_t Page = 0x8001;
constexpr uint16_t Group = 0x8002;
constexpr uint16_t Fragment = 0x8003;
constexpr uint16_t Node = 0x8004;
constexpr uint16_t Bond = 0x8005;
constexpr uint16_t Text = 0x8006;
constexpr uint16_t Graphic = 0x8007;
constexpr uint16_t Curve = 0x8008;
constexpr uint16_t EmbeddedObject = 0x8009;
// The element is called "altgroup". SVXNodeType has a constant of the same name with the value 9,
// which is a node type and not an object tag.
constexpr uint16_t NamedAlternativeGroup = 0x800A;
constexpr uint16_t TemplateGrid = 0x800B;
// The object "regnum", as opposed to the property SVXProp::RegistryNumber, which is 0x000B.
constexpr uint16_t RegistryNumber = 0x800C;
constexpr uint16_t ReactionScheme = 0x800D;
constexpr uint16_t ReactionStep = 0x800E;
constexpr uint16_t ObjectDefinition = 0x800F;
constexpr uint16_t Spectrum = 0x8010;
constexpr uint16_t ObjectTag = 0x8011;
// 0x8012 is not assigned, so the object tags are not an unbroken range and should not be used as
// array indexes without allowing for the hole.
constexpr uint16_t Sequence = 0x8013;
constexpr uint16_t CrossReference = 0x8014;
// The constructor of SVXSplitter passes this tag to its base, as SVXTable and SVXTemplateGrid do
// with theirs.
constexpr uint16_t Splitter = 0x8015;
constexpr uint16_t Table = 0x8016;
constexpr uint16_t BracketedGroup = 0x8017;
constexpr uint16_t BracketAttachment = 0x8018;
constexpr uint16_t CrossingBond = 0x8019;
// The highest tag that stands for an element; UnknownElement lies well above it, which leaves room
// for more.
constexpr uint16_t Border = 0x801A;
// What SVXElementNameToTag gives for a name that is not an element.
constexpr uint16_t UnknownElement = 0x8FFF;
}  // namespace SVXObj

// The XML name of a property tag; "attrib" and four lower-case hexadecimal
// digits for a tag without one.
std::string SVXTagToAttributeName(uint16_t tag);
// The tag of an XML attribute name (exact comparison); 0 for any other name.
uint16_t SVXAttributeNameToTag(const std::string& name);
// The object tag of an XML element name; SVXObj::UnknownElement for any other.
uint16_t SVXElementNameToTag(const std::string& name);
// The tag an "attrib" and four-hex-digit name stands for, or 0 when the name is
// not of that form or names no property tag.
uint16_t SVXFallbackNameToTag(const std::string& name);
