/*
 * Holds the PostScript procedures as two raw literals and hands them out cut into lines. The first
 * literal creates and opens the dictionary and defines the short names the second is written in,
 * so it has to be sent first, and the dictionary must be closed after the second. Arrow and shape
 * types are positions in the arrays ArT and ShT: "Ar" looks up types below 39 in ArT and takes 39
 * off the others for ShT. An entry inserted in the middle renumbers those behind it, and a longer
 * ArT needs a new limit in "Ar".
 */
#include "drawing/portable/PostScriptProcSet.h"

namespace {

// Coordinates are output units (twips) with y downwards once "SPe" has run; X and Y are the box
// extents of the box procedures, w a shaft length along +x after "OP".
const char* const kProcSet = R"PS(%%BeginProcSet: skeldict30 24 13
% Skelvane Laser Prep
userdict/skeldict30 210 dict put
skeldict30 begin/version 24 def/sv 13 def
/b{bind def}bind def/L{load def}b/R{null def}b
/d/def L/a/add L/al/aload L/as/astore L/at/atan L/cp/closepath L
/cv/curveto L/cw/currentlinewidth L/cpt/currentpoint L/dv/div L/D/dup L
/e/exch L/F/false L/f/fill L/fa/forall L/g/get L/gi/getinterval L
/gr/grestore L/gs/gsave L/ie/ifelse L/ix/index L/l/lineto L/mt/matrix L
/M/moveto L/m/mul L/n/neg L/np/newpath L/pb/pathbbox L/P/pop L/r/roll L
/rl/rlineto L/rm/rmoveto L/ro/rotate L/rp/repeat L/ru/round L/sc/scale L
/sl/setlinewidth L/sm/setmatrix L/st/stroke L/sp/strokepath L/sq/sqrt L
/s/sub L/T/true L/tr/transform L/xl/translate L/xc/exec L
/A R/N R/St R/X R/Y R/aL R/bL R/bS R/bd R/bs R/cX R/cY R/ch R/co R/fB R
/fI R/fS R/fZ R/fl R/ft R/iX R/iY R/idx R/lh R/llx R/lly R/lp R/nH R
/nSq R/newdict R/ps R/rad R/rev R/sL R/sba R/sbl R/sbs R/sn R/spa R/tB R
/typ R/urx R/ury R/w R/wF R/xX R/xY R/rBg R/gBg R/bBg R/gry R/rDst R
/gDst R/bDst R/cpd R/Aeq R/Ath R/Aos R/Ach R/ed R
/sf 20 d/cW 20 d/lW 20 d/bW 75 d/wF 1.5 d/aF 11.875 d/aR 0.263 d/aA 50 d
/hS 54 d/pA 32 d/sh F d/lh 0 d
/S{sf m}b/dL{[hS]0 setdash}b/o{1 ix}b/rot{3 -1 r}b/x{e d}b
/CMT mt d/TM mt d/SM{CMT sm}b/XY{X D m Y D m a sq}b
/nz{D 0 eq{P 1}if}b/fp{F charpath flattenpath}b
/p{tr ru .25 a e ru .25 a e itransform}b/Wd{65536 dv}b
/C{rot Wd rot Wd rot Wd setrgbcolor}b
/sk{/setcmykcolor where{P setcmykcolor}{/co x 3 array as
{co a D 1 gt{P 1}if D 0 lt{P 0}if 1 e s}fa setrgbcolor}ie}b
/sg{/gry x currenthsbcolor P gry sethsbcolor currenthsbcolor e P e P
gry s D m .001 gt{gry setgray}if}b
/sBg{65535 dv/bBg x 65535 dv/gBg x 65535 dv/rBg x}b
/sRmp{currentrgbcolor bBg e s/bDst x gBg e s/gDst x rBg e s/rDst x}b
/Sst{gs SM st gr np}b
/dD{/fl x 2 dv/w x gs xl np w 0 M 0 w l w n 0 l 0 w n l cp
fl 0 ne{f}{lW .8 m sl st}ie gr}b
/dM{/w x gs xl lW .8 m sl 3{0 -4 w m M 0 8 w m rl 60 ro}rp st gr}b
/dQ{gs np 0 360 arc .5 setgray f gr}b
/dR{gs/Y x/X x xl Rr lW .8 m sl st gr}b
/dT{fp f}b/db{array/A x/N 0 d}b/B{A N rot put/N N 1 a d}b
/HdP{/ch aL aR m aA sin m 2 m d/xX aL n d/xY aL 1 aR s m n d
np 0 0 M xX ch l xY 0 xY 0 xX ch n cv cp}b
/HhP{/ch aL aR m aA sin m 2 m d/xX aL n d/xY aL 1 aR s m n d
np 0 0 M xX ch l xY 0 l cp}b
/OP{/Y x/X x 2 copy xl Y e s X rot s 2 copy 0 eq e 0 eq and
not{2 copy at ro}if D m e D m a sq}b
/OB{OP D bS dv lW 2 m 2 copy lt{e}if P/bd x}b
/SpA{/aL aF lW m d gs OP 0 xl HdP f gr}b
/SpH{/aL aF lW m d gs OP 0 xl HhP f gr}b
/Sp{/fl x/aY x/aX x/sn x sn 0 gt{gs 5 ix/iX x 4 ix/iY x
sn 6 m 3 s ix/cX x sn 6 m 4 s ix/cY x sn 6 m 5 s ix/xX x
sn 6 m 6 s ix/xY x np aX aY M sn{cv}rp fl 4 and 0 ne{bW}{lW}ie sl
fl 2 and 0 ne{[hS fl 4 and 0 ne{bW lW dv m}if]0 setdash}if
fl 128 and 0 ne{f}{st}ie[]0 setdash
fl 8 and 0 ne{iX iY aX aY SpA}if fl 32 and 0 ne{iX iY aX aY SpH}if
fl 16 and 0 ne{cX cY xX xY SpA}if fl 64 and 0 ne{cX cY xX xY SpH}if
gr}if}b
/Ha{gs 3 1 r xl D sc -.7 -1.4 M 1.4 0 rl -.7 -2.4 M 1.4 0 rl Sst gr}b
/Ast{cw .8 m sl st}b
/SX{/St x aF m lW m/aL x np 0 0 M w aL 1 aR s m s 0 l st w 0 xl St f}b
/DA{{HdP}SX}b/OA{{HhP}SX}b/SA{DA}b
/AA{/A x w 2 dv/cX x cX A 2 dv D cos e sin dv m n/cY x np cX cY
cX D m cY D m a sq cY n cX n at cY n cX at arcn st}b
/CA{/St x/aL aF lW m d AA gs w 0 xl cY n cX at 90 s ro St f gr}b
/RA{lW m .6 m/ch x np 0 ch M w ch s ch l 0 ch n M w ch s ch n l
w 3 ch m s 3 ch m M w 0 l w 3 ch m s 3 ch m n l st}b
/HA{lW m .6 m/ch x np 0 ch M w 3 ch m s ch l w 3 ch m s 2.5 ch m l
w 0 l w 3 ch m s 2.5 ch m n l w 3 ch m s ch n l 0 ch n l cp st}b
/ArT[{2.25 SA}{1.5 SA}{1 SA}{lW 4 m sl 4.5 SA}{lW 4 m sl 3 SA}
{lW 4 m sl 2 SA}{270{HdP}CA}{180{HdP}CA}{120{HdP}CA}{90{HdP}CA}
{2.5 RA}{2.5 HA}{270{HdP}CA}{180{HdP}CA}{120{HdP}CA}{90{HdP}CA}
{5 RA}{5 HA}{dL 2.25 SA}{dL 1.5 SA}{dL 1 SA}{2.25 OA}{1.5 OA}{1 OA}
{2.25 OA}{1.5 OA}{1 OA}{270{HhP}CA}{180{HhP}CA}{120{HhP}CA}
{90{HhP}CA}{270{HhP}CA}{180{HhP}CA}{120{HhP}CA}{90{HhP}CA}{270 AA}
{180 AA}{120 AA}{90 AA}]d
/Ar1{/typ x OP/w x lW sl/rev typ 12 ge typ 15 le and typ 24 ge typ 26
le and or typ 31 ge or d rev{1 -1 sc}if ArT typ g xc}b
/ac{arcto P P P P}b/rO{cw 4 m}b/Cr{np 0 0 1 0 360 arc cp}b
/Ac{np 0 0 XY 0 360 arc cp}b/Ov{mt currentmatrix 1 .4 sc Cr sm}b
/OrA{X 0 eq Y 0 eq and not{Y X at ro}if rev{1 -1 sc}if}b
/Asc{XY 27 dv nz D sc}b
/LB{np 9 -6 M 21 -10 27 -8 27 0 cv 27 8 21 10 9 6 cv -3 2 -3 -2 9 -6 cv
cp}b
/DLB{np 0 0 M 0 0 -9.51 9.65 -9.51 18.02 cv -9.51 23.22 -6.75 27 0 27
cv 6.75 27 9.51 23.22 9.51 18.02 cv 9.51 9.65 0 0 0 0 cv cp}b
/ZLB{LB}b
/dt{np 3 -1 r 4.5 dv 0 360 arc f}b
/whf{gs 1 setgray f gr Sst}b/blf{gs f gr Sst}b/grf{gs .5 setgray f gr Sst}b
/Rc{np 0 0 M X 0 l X Y l 0 Y l cp}b
/Rr{X 0 eq Y 0 eq or{Rc}{np X 2 dv 0 M X 0 X Y rO ac X Y 0 Y rO ac
0 Y 0 0 rO ac 0 0 X 0 rO ac cp}ie}b
/Lp{/tB x mt currentmatrix OrA Asc tB sm}b
/Ovb{mt currentmatrix OrA XY nz D sc Ov sm}b
/LB2{{LB 180 ro LB}Lp}b/DLB2{{DLB 180 ro DLB}Lp}b
/gS{/sn x gs sbl rDst sn 32 dv D m 1 e s D/spa x m a sba gDst spa m a
sbs bDst spa m a setrgbcolor cX cY xl sn 32 dv D sc cX n cY n xl
lp f gr}b
/gG{/lp x np lp pb 3 -1 r a 2 dv/cY x a 2 dv/cX x np
sh{sRmp currentrgbcolor/sbs x/sba x/sbl x 32 -.5 .5{gS}for}
{gs .5 setgray lp f gr}ie np lp Sst}b
/gLB{{{LB}Lp}gG}b/gOv{{Ovb}gG}b/gAc{{Ac}gG}b/gDLB{{{DLB}Lp}gG}b
/gRr{{Rr}gG}b/gRc{{Rc}gG}b/gZLB{{{ZLB}Lp}gG}b
/Ath{/bs x 0 0 X Y OP/w x gs bs SA gr gs w 0 xl 180 ro bs SA gr}b
/Aeq{/bs x 0 0 X Y OP/w x gs 0 lW n xl 1 -1 sc bs OA gr
gs w lW xl 180 ro 1 -1 sc bs OA gr}b
/Aos{X Y xl XY m/w x np}b
/Apl{0 w n M 0 w l w n 0 M w 0 l}b/Ami{w n 0 M w 0 l}b
/Ach{/Helvetica findfont 5.5 S scalefont[1 0 0 -1 0 0]makefont
setfont D stringwidth P 40 a/X x 5.5 S 40 a/Y x Rr st 20 5.5 S 20 a M
show}b
/Brk{X 0 lt{-3}{3}ie lW m/ch x}b
/ShT[{Brk np ch 0 M 0 0 l 0 Y l ch Y l X ch s 0 M X 0 l X Y l X ch s Y
l st}{Brk np ch 0 M 0 0 ch Y 2 dv 0 Y 2 dv cv ch Y 2 dv 0 Y ch Y cv
X ch s 0 M X 0 X ch s Y 2 dv X Y 2 dv cv X ch s Y 2 dv X Y X ch s Y cv
st}{Brk np ch 0 M 0 Y 4 dv 0 Y .75 m ch Y cv X ch s 0 M X Y 4 dv X
Y .75 m X ch s Y cv st}{Rc st}{gs lW 2 m D xl Rc f gr Rc whf}{Rr st}
{gs lW 2 m D xl Rr f gr Rr whf}{Ac st}{gAc}{Ovb Sst}{gOv}
{{LB}Lp whf}{gLB}{LB2 whf}{{LB2}gG}{{DLB}Lp whf}{gDLB}{DLB2 whf}
{{DLB2}gG}{np 0 0 M X Y l st}{bW sl np 0 0 M X Y l st}
{dL np 0 0 M X Y l st}{np 0 0 M 0 Y 2 dv X 2 dv 0 X 2 dv Y cv
X 2 dv 0 X Y 2 dv X 0 cv st}{lW 9 m 0 0 dt lW 9 m X Y dt}
{lW 9 m 0 0 dt}{np X Y XY 2 m 9 dv 0 360 arc f/w XY 4 m 9 dv d np Apl st}
{np X Y XY 2 m 9 dv 0 360 arc f/w XY 4 m 9 dv d np Ami st}
{4 9 dv Aos 0 0 w 0 360 arc st/w w 2 dv d Apl st}
{4 9 dv Aos 0 0 w 0 360 arc st/w w 2 dv d Ami st}{2.25 Ath}{1.5 Ath}
{1 Ath}{2.25 Aeq}{1.5 Aeq}{1 Aeq}{np 0 Y M 0 0 l X 0 l X Y l st}
{.4 Aos 0 w n M 0 w l w -2 dv D M w 2 dv w -2 dv l st}
{.4 Aos 0 w n M 0 w l w -2 dv D M w 2 dv w -2 dv l w -2 dv w 2 dv M
w 2 dv D l st}{2 9 dv Aos Apl st}{2 9 dv Aos Ami st}{gRc}{gRr}{Rc blf}
{Rr blf}
{Ac blf}{Ovb blf}{{LB}Lp blf}{LB2 blf}{{DLB}Lp blf}{DLB2 blf}
{gs{LB}Lp blf gr{180 ro LB}Lp whf}{gs{DLB}Lp blf gr{180 ro DLB}Lp whf}
{{LB}Lp whf}{Ac whf}{gAc}{Ac blf}{Ovb whf}{gOv}{Ovb blf}{(Rac)Ach}
{(Abs)Ach}{(Rel)Ach}]d
/ShX{/typ x 2 copy xl rot e s/Y x s/X x/rev F d lW sl ShT typ g xc}b
/Ar{D 39 lt{gs Ar1 gr}{gs 39 s ShX gr}ie}b
/DS{gs M l st gr}b/DD{gs dL M l st gr}b/DB{gs bW sl M l st gr}b
/NH{hS dv ru cvi D 1 lt{P 1}if}b/ap{DS}b
/PT{gs OP/w x np 0 0 M w bW 2 dv l w bW -2 dv l cp f gr}b
/DT{gs OP/w x w NH/nH x 1 1 nH{nH dv D w m/xX x bW m 2 dv/xY x
xX xY M xX xY n l st}for gr}b
/Bd{/typ x typ 1 eq{DD}{typ 2 eq{DB}{typ 3 eq{PT}{typ 4 eq{DT}{DS}ie}ie}
ie}ie}b
/ed{cpt np lW 2 dv 0 360 arc f}b
)PS";

// "SPe" takes a height in points, moves the origin up by it and scales by 1/20 and -1/20, which
// turns y downwards; it also leaves a gsave open. Fonts therefore get the matrix [1 0 0 -1 0 0],
// without which the glyphs would stand upside down. "fD" copies a font under its name with a
// prefix and gives it the encoding mv, or takes Helvetica when the font is not found. "tx" expects
// face, size and font index: at size 12, face bit 64 gives 240 * .75 = 180 units, raised by 90,
// and lh remembers the shift so that the next run can undo it.
const char* const kProcSetText = R"PS(/SPe{gs 0 e xl 1 sf dv D n sc CMT currentmatrix P lW sl
4 setmiterlimit np}b
/ws{65536 dv 0 32 4 -1 r widthshow}b
/mv StandardEncoding D length array copy d
mv 0[/NUL/SOH/STX/ETX/EOT/ENQ/ACK/BEL/BS/HT/LF/VT/FF/CR/SO/SI/DLE/DC1
/DC2/DC3/DC4/NAK/SYN/ETB/CAN/EM/SUB/ESC/FS/GS/RS/US]putinterval
mv 39/quotesingle put mv 96/grave put
mv 128[/Euro/unknown/quotesinglbase/florin/quotedblbase/ellipsis
/dagger/daggerdbl/circumflex/perthousand/Scaron/guilsinglleft/OE
/unknown/Zcaron/unknown/unknown/quoteleft/quoteright/quotedblleft
/quotedblright/bullet/endash/emdash/tilde/trademark/scaron
/guilsinglright/oe/unknown/zcaron/Ydieresis/space/exclamdown/cent
/sterling/currency/yen/brokenbar/section/dieresis/copyright
/ordfeminine/guillemotleft/logicalnot/hyphen/registered/macron/degree
/plusminus/twosuperior/threesuperior/acute/mu/paragraph/periodcentered
/cedilla/onesuperior/ordmasculine/guillemotright/onequarter/onehalf
/threequarters/questiondown/Agrave/Aacute/Acircumflex/Atilde/Adieresis
/Aring/AE/Ccedilla/Egrave/Eacute/Ecircumflex/Edieresis/Igrave/Iacute
/Icircumflex/Idieresis/Eth/Ntilde/Ograve/Oacute/Ocircumflex/Otilde
/Odieresis/multiply/Oslash/Ugrave/Uacute/Ucircumflex/Udieresis/Yacute
/Thorn/germandbls/agrave/aacute/acircumflex/atilde/adieresis/aring/ae
/ccedilla/egrave/eacute/ecircumflex/edieresis/igrave/iacute/icircumflex
/idieresis/eth/ntilde/ograve/oacute/ocircumflex/otilde/odieresis/divide
/oslash/ugrave/uacute/ucircumflex/udieresis/yacute/thorn/ydieresis]
putinterval
/fSt 50 string d fSt 0(Skelvane)putinterval
/fD{D/Symbol eq{findfont[1 0 0 -1 0 0]makefont}{/fS x fS fSt 8 42 gi
cvs length 8 a fSt 0 3 -1 r gi cvn/fZ x fS/Font resourcestatus{P P fS}
{/Helvetica}ie findfont D length dict/newdict x{1 ix/FID ne{newdict 3 1
r put}{P P}ie}fa newdict/Encoding mv put fZ newdict definefont
[1 0 0 -1 0 0]makefont}ie}b
/ts{gs xl ro 0 0 M/lh 0 d}b/nl{0 e xl 0 0 M/lh 0 d}b
/tx{/fI x S/ps x/fB x ft fI g fB 96 and 0 ne{/ps ps .75 m d}if ps
scalefont setfont fB 64 and 0 ne{ps -.5 m}{fB 32 and 0 ne{ps .25 m}{0}ie}ie
D lh s 0 e rm/lh x}b
)PS";

// Splits at the line feeds and gives each line the ending CR LF, so "a\nb" yields two strings,
// "a\r\n" and "b\r\n". An empty line in the text is kept as a string that holds the ending alone.
// The text has to end in a null character and can't contain one.
std::vector<std::string> Lines(const char* text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            // The ending adds two characters, so a line of a literal may have at most 75 to stay
            // within the 77 that the sink passes on whole. A longer one would be cut with a
            // backslash, which is a continuation inside a PostScript string but an error between
            // operators.
            lines.push_back(line + "\r\n");
            // Without this the next string would repeat the text of the line just stored.
            line.clear();
        } else {
            // Copied as it stands. The literals are raw, so a backslash in them would reach the
            // printer as a backslash.
            line += *p;
        }
    }
    // Catches a last line without a line feed. Both literals end in one, so nothing is left over
    // for them, and the test keeps a stray blank line from being added at the end.
    if (!line.empty()) lines.push_back(line + "\r\n");
    return lines;
}

} // namespace

// Returns a reference to a list that lives until the program ends, so callers may iterate over it
// directly without copying. The order of the strings is the order in which they must be written,
// since procedures are bound as they are defined and rely on the names before them.
const std::vector<std::string>& PostScript_StringList(int16_t id) {
    // The first call splits both literals, whichever id it asks for; later calls reuse the lists.
    // The language guarantees that this initialisation runs once even when several threads arrive
    // together.
    static const std::vector<std::string> procSet = Lines(kProcSet);
    static const std::vector<std::string> text = Lines(kProcSetText);
    // Static like the others, because an unknown id also has to return a reference that outlives
    // the call. A loop over it simply does nothing.
    static const std::vector<std::string> none;
    if (id == kPostScriptProcSetList) return procSet;
    if (id == kPostScriptProcSetTextList) return text;
    return none;
}
