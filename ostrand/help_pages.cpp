// help_pages.cpp -- the text of the fifteen help pages.
#include "help_pages.h"

#include "interface_types.h"

// One row per line of text, as it reads on the page.
// clang-format off

// The cover: the program title in white, the credits in cyan, then the introduction.
static const help_line_type page_1_lines[] = {
    { 2, 1, "TORRENTINE                       "},
    { 3, 1, "A GLIDER BREEDING WORKBENCH      "},
    { 4, 5, "PROGRAM AND PAGES WRITTEN BY THE "},
    { 5, 5, "WORKBENCH'S OWN SMALL TEAM.      "},
    { 6, 5, "^ THE TORRENTINE PROJECT         "},
    { 8, 0, "THIS PROGRAM LETS YOU BREED      "},
    { 9, 0, "TWO-DIMENSIONAL CELLULAR AUTOMATA"},
    {10, 0, "BY EYE: YOU JUDGE, THE COMPUTER  "},
    {11, 0, "BREEDS. PRESS NEXT PAGE TO READ  "},
    {12, 0, "HOW IT WORKS.                    "},
};

static const help_line_type page_2_lines[] = {
    { 2, 0, "SIMPLY LOOK AT THE CA AS IT      "},
    { 3, 0, "RUNS AND DECIDE HOW YOU LIKE IT. "},
    { 4, 0, "PRESS BAD, MEDIUM OR GOOD. YOUR  "},
    { 5, 0, "JUDGEMENT BECOMES THE SCORE OF   "},
    { 6, 0, "THAT CA, AND THE NEXT ONE FROM   "},
    { 7, 0, "THE POPULATION STARTS TO RUN.    "},
    { 9, 0, "YOU NEED NOT WATCH A CA FOR      "},
    {10, 0, "LONG. A FEW SECONDS ARE USUALLY  "},
    {11, 0, "ENOUGH TO SEE WHETHER IT DIES    "},
    {12, 0, "OUT, FREEZES, BOILS INTO CHAOS   "},
    {13, 0, "OR DOES SOMETHING WORTH KEEPING. "},
    {14, 0, "WHEN IN DOUBT, PRESS MEDIUM AND  "},
    {15, 0, "MOVE ON.                         "},
};

static const help_line_type page_3_lines[] = {
    { 2, 0, "A GLIDER IS A SMALL PATTERN THAT "},
    { 3, 0, "MOVES ACROSS THE GRID, KEEPING   "},
    { 4, 0, "ITS SHAPE AS IT GOES. GLIDERS    "},
    { 5, 0, "ARE RARE IN A RANDOM RULE: MOST  "},
    { 6, 0, "RULES DIE AT ONCE, FILL THE GRID "},
    { 7, 0, "OR TURN INTO STATIC NOISE. THE   "},
    { 8, 0, "AIM HERE IS TO BREED RULES THAT  "},
    { 9, 0, "MAKE GLIDERS OFTEN AND EASILY.   "},
    {11, 0, "REWARD ANY CA THAT SHOWS MOVING  "},
    {12, 0, "SHAPES WITH GOOD. GIVE MEDIUM TO "},
    {13, 0, "ONES THAT COME CLOSE, AND BAD TO "},
    {14, 0, "ONES THAT DIE, FREEZE OR BOIL.   "},
    {15, 0, "OVER MANY ROUNDS THE POPULATION  "},
    {16, 0, "DRIFTS TOWARD GLIDER MAKERS.     "},
};

// All 14 lines sit on consecutive rows from 2 to 15, with no blank row, so the page reads as one
// paragraph. Each string is padded with spaces to the full 33 characters of HELP_LINE_LENGTH.
static const help_line_type page_4_lines[] = {
    { 2, 0, "GLIDERS LIVE AT THE EDGE BETWEEN "},
    { 3, 0, "ORDER AND CHAOS. A RULE THAT IS  "},
    { 4, 0, "TOO QUIET FREEZES INTO STILL     "},
    { 5, 0, "BLOCKS, AND ONE THAT IS TOO      "},
    { 6, 0, "LIVELY FILLS THE GRID WITH HISS. "},
    { 7, 0, "IN BETWEEN LIES A NARROW BAND    "},
    { 8, 0, "WHERE SHAPES LAST, MOVE, COLLIDE "},
    { 9, 0, "AND BUILD NEW SHAPES.            "},
    {10, 0, "THAT BAND IS WHAT YOU ARE        "},
    {11, 0, "LOOKING FOR. WHEN YOU SEE A CA   "},
    {12, 0, "THAT STAYS BUSY WITHOUT TURNING  "},
    {13, 0, "INTO NOISE, IT IS WORTH A GOOD,  "},
    {14, 0, "EVEN IF NO TRUE GLIDER HAS SHOWN "},
    {15, 0, "UP YET.                          "},
};

static const help_line_type page_5_lines[] = {
    { 2, 0, "BEHIND THE CA ON SCREEN A        "},
    { 3, 0, "GENETIC ALGORITHM KEEPS A        "},
    { 4, 0, "POPULATION OF 100 CAS. EACH ONE  "},
    { 5, 0, "IS A RULE TABLE WITH A SCORE.    "},
    { 6, 0, "EVERY TIME YOU JUDGE A CA ITS    "},
    { 7, 0, "SCORE IS STORED, AND THE         "},
    { 8, 0, "ALGORITHM PICKS TWO PARENTS,     "},
    { 9, 0, "FAVORING HIGH SCORES, AND MIXES  "},
    {10, 0, "THEIR RULES INTO A CHILD THAT    "},
    {11, 0, "REPLACES A WEAK MEMBER.          "},
    {13, 0, "ALL OF THIS HAPPENS BETWEEN TWO  "},
    {14, 0, "JUDGEMENTS, SO THE NEXT CA IS    "},
    {15, 0, "READY AS SOON AS YOU PRESS.      "},
};

// The page's twelve lines fill rows 2 to 13 without a gap. The entries are ordered by row, but
// nothing in make_page or get_help_page depends on that order; each line is placed only by its own
// row number.
static const help_line_type page_6_lines[] = {
    { 2, 0, "SOME CAS ARE HOPELESS: THEY DIE  "},
    { 3, 0, "WITHIN A FEW STEPS OR LOCK UP AT "},
    { 4, 0, "ONCE. THE PROGRAM SPOTS THESE BY "},
    { 5, 0, "ITSELF AND SHOWS A MESSAGE:      "},
    { 6, 0, "DEATH WHEN EVERY CELL IS EMPTY,  "},
    { 7, 0, "FROZEN WHEN NOTHING CHANGES ANY  "},
    { 8, 0, "MORE, AND CHAOTIC WHEN THE GRID  "},
    { 9, 0, "IS TOO BUSY TO HOLD A SHAPE.     "},
    {10, 0, "SUCH A CA IS SCORED BAD FOR YOU  "},
    {11, 0, "AND REPLACED AT ONCE, SO YOUR    "},
    {12, 0, "TIME GOES TO THE CAS THAT MIGHT  "},
    {13, 0, "BE INTERESTING.                  "},
};

// Row 5 is left empty, so the opening three lines (rows 2 to 4) stand apart from the ten that
// follow on rows 6 to 15. All 13 lines use colour index 0.
static const help_line_type page_7_lines[] = {
    { 2, 0, "AFTER A WHILE THE CAS YOU SEE    "},
    { 3, 0, "START TO LOOK ALIKE: THE         "},
    { 4, 0, "POPULATION IS CONVERGING.        "},
    { 6, 0, "IF IT CONVERGES ON SOMETHING YOU "},
    { 7, 0, "LIKE, KEEP GOING AND SAVE THE    "},
    { 8, 0, "BEST ONES. IF IT CONVERGES ON    "},
    { 9, 0, "SOMETHING DULL, BE HARSH: SCORE  "},
    {10, 0, "THOSE CAS BAD AND THE BREEDING   "},
    {11, 0, "WILL MOVE ELSEWHERE. A LITTLE    "},
    {12, 0, "MUTATION IS ALWAYS ADDED, SO THE "},
    {13, 0, "POPULATION NEVER BECOMES QUITE   "},
    {14, 0, "UNIFORM AND CAN STILL FIND A     "},
    {15, 0, "NEW DIRECTION.                   "},
};

// Lines cover rows 2 to 6 and then 8 to 13, so row 7 separates the two paragraphs. Every string
// stays in capitals and at 33 characters, so no string is longer than HELP_LINE_MAX_LENGTH.
static const help_line_type page_8_lines[] = {
    { 2, 0, "PRESS FILE TO OPEN THE FILE      "},
    { 3, 0, "SCREEN. THERE ARE FOUR FILES,    "},
    { 4, 0, "CA1.CEL TO CA4.CEL. CHECK A BOX  "},
    { 5, 0, "UNDER SAVE CA AS... OR LOAD CA   "},
    { 6, 0, "FILE..., THEN PRESS OK.          "},
    { 8, 0, "SAVING STORES THE CA ON SCREEN.  "},
    { 9, 0, "LOADING PUTS A STORED CA BACK ON "},
    {10, 0, "SCREEN AND INTO THE POPULATION,  "},
    {11, 0, "WHERE IT CAN BREED AGAIN. THE    "},
    {12, 0, "PRESETS ON THE SAME SCREEN ARE   "},
    {13, 0, "READY-MADE CAS TO START FROM.    "},
};

// The page's twelve lines cover rows 2 to 7, a blank row at 8, then rows 9 to 14. In the help
// table this page and the next both carry the heading "HOW A CA WORKS".
static const help_line_type page_9_lines[] = {
    { 2, 0, "A CA IS A GRID OF CELLS, EACH    "},
    { 3, 0, "ONE ON OR OFF. AT EVERY STEP ALL "},
    { 4, 0, "CELLS CHANGE TOGETHER: EACH CELL "},
    { 5, 0, "LOOKS AT ITS EIGHT NEIGHBORS AND "},
    { 6, 0, "AT ITSELF, AND THE RULE SAYS     "},
    { 7, 0, "WHAT IT BECOMES NEXT.            "},
    { 9, 0, "IN THE BEST KNOWN RULE A LIVE    "},
    {10, 0, "CELL SURVIVES WITH TWO OR THREE  "},
    {11, 0, "LIVE NEIGHBORS, AND AN EMPTY     "},
    {12, 0, "CELL COMES ALIVE WITH EXACTLY    "},
    {13, 0, "THREE. EVERY OTHER CELL IS EMPTY "},
    {14, 0, "AT THE NEXT STEP.                "},
};

// Rows 2 to 11 hold the first paragraph and rows 13 to 14 the second, with row 12 left blank. This
// page shares its heading with the page before it.
static const help_line_type page_10_lines[] = {
    { 2, 0, "THE RULES BRED HERE ARE MORE     "},
    { 3, 0, "GENERAL. A RULE IS A TABLE WITH  "},
    { 4, 0, "ONE ENTRY FOR EVERY COUNT OF     "},
    { 5, 0, "LIVE NEIGHBORS, FOR A LIVE CELL  "},
    { 6, 0, "AND FOR AN EMPTY ONE. SOME RULES "},
    { 7, 0, "ALSO LET A CELL FADE THROUGH     "},
    { 8, 0, "SEVERAL STATES BEFORE IT IS      "},
    { 9, 0, "EMPTY, WHICH GIVES TRAILS AND    "},
    {10, 0, "WAVES. THE TABLE IS THE GENOME   "},
    {11, 0, "THAT THE BREEDING WORKS ON.      "},
    {13, 0, "THE GRID WRAPS AROUND AT ITS     "},
    {14, 0, "EDGES, SO NOTHING FALLS OFF.     "},
};

// Row 9 is skipped, giving a first paragraph on rows 2 to 8 and a second on rows 10 to 15. There
// are 13 entries, all in colour index 0.
static const help_line_type page_11_lines[] = {
    { 2, 0, "EACH ENTRY OF A RULE TABLE IS A  "},
    { 3, 0, "GENE. TO MAKE A CHILD, THE       "},
    { 4, 0, "PROGRAM TAKES TWO PARENTS AND    "},
    { 5, 0, "COPIES EACH GENE FROM ONE OR THE "},
    { 6, 0, "OTHER. THEN A FEW GENES ARE      "},
    { 7, 0, "CHANGED AT RANDOM: THIS IS       "},
    { 8, 0, "MUTATION.                        "},
    {10, 0, "PARENTS ARE CHOSEN BY SCORE:     "},
    {11, 0, "GOOD CAS ARE PICKED MOST OFTEN,  "},
    {12, 0, "MEDIUM ONES NOW AND THEN AND BAD "},
    {13, 0, "ONES RARELY. A CA THAT YOU HAVE  "},
    {14, 0, "NOT JUDGED YET COUNTS AS MEDIUM  "},
    {15, 0, "UNTIL YOU DO.                    "},
};

// The second line of each numbered step starts with three spaces so it lines up under the text
// after "1.". Two of these lines, rows 3 and 7, fill all 33 characters with no trailing padding at
// all. Row 9 is left blank.
static const help_line_type page_12_lines[] = {
    { 2, 0, "ONE ROUND GOES LIKE THIS:        "},
    { 3, 0, "1. A CA FROM THE POPULATION RUNS."},
    { 4, 0, "2. YOU JUDGE IT, OR THE PROGRAM  "},
    { 5, 0, "   CULLS IT BY ITSELF.           "},
    { 6, 0, "3. A CHILD IS BRED FROM TWO      "},
    { 7, 0, "   PARENTS AND TAKES A WEAK SLOT."},
    { 8, 0, "4. THE NEXT CA STARTS TO RUN.    "},
    {10, 0, "THE POPULATION STAYS AT 100. ONE "},
    {11, 0, "CHILD A ROUND MEANS THAT A FEW   "},
    {12, 0, "HUNDRED JUDGEMENTS TURN THE      "},
    {13, 0, "WHOLE POPULATION OVER A COUPLE   "},
    {14, 0, "OF TIMES.                        "},
};

// Lines cover rows 2 to 9, a blank row at 10, then rows 11 to 13, for 11 entries in all.
static const help_line_type page_13_lines[] = {
    { 2, 0, "DO NOT EXPECT GLIDERS IN THE     "},
    { 3, 0, "FIRST FEW MINUTES. EARLY ROUNDS  "},
    { 4, 0, "MOSTLY WEED OUT THE RULES THAT   "},
    { 5, 0, "DIE OR BOIL. AFTER THAT, SMALL   "},
    { 6, 0, "MOVING BLOBS BEGIN TO APPEAR,    "},
    { 7, 0, "AND WITH PATIENCE SOME OF THEM   "},
    { 8, 0, "LEARN TO KEEP THEIR SHAPE: REAL  "},
    { 9, 0, "GLIDERS.                         "},
    {11, 0, "SAVE A GOOD FIND AS SOON AS YOU  "},
    {12, 0, "SEE IT. A LATER ROUND MAY BREED  "},
    {13, 0, "IT AWAY AGAIN.                   "},
};

// This is the only page with two gaps, at rows 8 and 15. The gap at 15 drops the last line alone
// onto row 16.
static const help_line_type page_14_lines[] = {
    { 2, 0, "THAT IS ALL YOU NEED TO KNOW TO  "},
    { 3, 0, "START BREEDING. JUDGE QUICKLY,   "},
    { 4, 0, "BE CONSISTENT, AND SAVE ANYTHING "},
    { 5, 0, "THAT SURPRISES YOU. THE MORE     "},
    { 6, 0, "ROUNDS YOU JUDGE, THE BETTER THE "},
    { 7, 0, "CAS GET.                         "},
    { 9, 0, "FOR MORE ON THE RULES, THE       "},
    {10, 0, "BREEDING AND THE FILE FORMAT,    "},
    {11, 0, "AND FOR CAS THAT OTHER PEOPLE    "},
    {12, 0, "HAVE BRED, VISIT THE WEB SITE    "},
    {13, 0, "WWW.EXAMPLE.ORG/GLIDER-BREEDING  "},
    {14, 0, "WHERE NEW PRESETS ARE POSTED.    "},
    {16, 0, "ENJOY!                           "},
};

// The back cover: two credit lines low on the page.
static const help_line_type page_15_lines[] = {
    {12, 0, "THANK YOU FOR BREEDING GLIDERS.  "},
    {13, 0, "^ THE TORRENTINE PROJECT         "},
};

// clang-format on

template <int N>
static constexpr help_page_type make_page(const char *heading, const help_line_type (&lines)[N]) {
    // N is deduced from the array's own length, so num_lines always matches the number of entries
    // in lines. The braces fill heading, num_lines and lines in the order the struct declares
    // them.
    return {heading, N, lines};
}

// Indexed by page - 1.
static const help_page_type help_pages[NUM_HELP_PAGES] = {
    make_page(nullptr, page_1_lines),
    make_page("HOW DO YOU DO IT?", page_2_lines),
    make_page("BREEDING GLIDERS", page_3_lines),
    make_page("COMPLEXITY", page_4_lines),
    make_page("IN THE BACKGROUND", page_5_lines),
    make_page("AUTOMATIC CULLING", page_6_lines),
    make_page("CONVERGENCE", page_7_lines),
    make_page("SAVING AND LOADING", page_8_lines),
    make_page("HOW A CA WORKS", page_9_lines),
    make_page("HOW A CA WORKS", page_10_lines),
    make_page("HOW IT EVOLVES", page_11_lines),
    make_page("EVOLUTION SCHEME", page_12_lines),
    make_page("EVOLUTION", page_13_lines),
    make_page("THAT'S ALL FOR NOW", page_14_lines),
    make_page(nullptr, page_15_lines),
};

// Maps a page number counted from 1 onto the zero-based table. For example, page 1 gives
// help_pages[0] and page 15 gives help_pages[14]. The pages at both ends have a nullptr heading,
// so a caller must check heading before drawing it.
const help_page_type *get_help_page(int page) {
    // Page 0, 16 and any negative number give nullptr. forward_help_screen and rewind_help_screen
    // hold the help screen's page between 1 and NUM_HELP_PAGES, so that page always finds an
    // entry.
    if (page < 1 || page > NUM_HELP_PAGES) return nullptr;
    return &help_pages[page - 1];
}
