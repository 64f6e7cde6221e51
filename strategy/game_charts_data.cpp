// The game's three strategy charts and what explains them (each line's example hand, the
// words), made ahead of time by the chart generator for the game's pay table: written by
// drawlet_write_game_charts (cmake --build <build> --target update_game_charts), never by
// hand. The tests hold them equal to what the generator makes.
#include "carried.h"
#include "carried_explanation.h"

// Returns a pointer to a raw string literal, which has static storage for the whole run, so
// callers may keep the pointer and have nothing to free. After the "charts" header comes one
// "chart" row per length, whose count field matches the number of "line" rows after it: 12 for
// short, 18 for standard, 19 for full. In each line row, the field after the long number gives how
// many values follow it, as in "3 726 1122 1518". The closing delimiter sits on its own line, so
// the text ends in a newline.
const char* drawlet::strategy::CarriedGameChartsText() {
  return R"(charts drawlet 5000,1000,400,70,50,25,5,2,0,0,0
chart short 12 0:000000000c027484 0:0000000003140967 0:00000001990830bf 0:0000000068a93fae 114948
line 0 664 4646804260853016799 3 726 1122 1518
line 0 2404 4635279320330103493 2 8598 8592
line 0 18412 4630907341033184948 3 1914 2310 2706
line 0 54912 4627948814560984057 1 2970
line 0 109176 4622032972376869159 1 7788
line 0 123552 4620453664510460253 1 3432
line 0 176880 4616874571105853830 1 7326
line 0 58248 4616477081860760772 1 6216
line 0 978048 4613293316055731602 1 4488
line 0 348264 4612075552715231698 1 7722
line 0 127200 4611973482233390276 1 6210
line 0 601200 4607479770194537345 1 7656
chart standard 18 0:0000000199045463 0:0000000068a93fae 0:00000001990830bf 0:0000000068a93fae 2676
line 0 664 4646804260853016799 3 726 1122 1518
line 0 2404 4635279320330103493 2 8598 8592
line 0 8476 4633477016777766849 2 1914 2310
line 0 54912 4627948814560984057 1 2970
line 0 109512 4622068330586103024 1 7788
line 0 9600 4627730092099895296 1 2706
line 0 123552 4620453664510460253 1 3432
line 0 93360 4618129040211291430 3 8538 8532 8526
line 0 59832 4616477081860760772 1 6216
line 0 81936 4614756271137396657 1 7326
line 0 978048 4613293316055731602 1 4488
line 0 348264 4612075552715231698 1 7722
line 0 127200 4611973482233390276 1 6210
line 0 191400 4608722483514213625 3 8478 8472 8466
line 0 36024 4608090637781300265 1 6156
line 0 208176 4607414723505595222 1 7260
line 0 65400 4605665943069801996 1 6150
line 0 100200 4605472634075620691 1 7656
chart full 19 0:0000000074ddb0a3 0:000000001de736c4 0:00000001990830bf 0:0000000068a93fae 2244
line 0 664 4646804260853016799 3 726 1122 1518
line 0 2404 4635279320330103493 2 8598 8592
line 0 8476 4633477016777766849 2 1914 2310
line 0 54912 4627948814560984057 1 2970
line 0 109512 4622068330586103024 1 7788
line 0 9600 4627730092099895296 1 2706
line 0 11388 4621008774412194136 2 4968 4962
line 0 123120 4620453664510460253 1 3432
line 0 82404 4617704398540673890 2 8532 8526
line 0 59832 4616477081860760772 1 6216
line 0 81936 4614756271137396657 1 7326
line 0 978048 4613293316055731602 1 4488
line 0 348264 4612075552715231698 1 7722
line 0 127200 4611973482233390276 1 6210
line 0 191400 4608722483514213625 3 8478 8472 8466
line 0 36024 4608090637781300265 1 6156
line 0 208176 4607414723505595222 1 7260
line 0 65400 4605665943069801996 1 6150
line 0 100200 4605472634075620691 1 7656
)";
}

// The storage is the same as above. The "explained" delimiter means only `)explained"` ends the
// literal, so a close parenthesis followed by a quote inside the text would not. For each length,
// an "examples" row carries a count equal to that chart's line count and one entry per line,
// matching LineExamples' one per line. It is followed by "word" rows whose tab-separated fields
// after the hand are WordNote's word, meaning and shows, in ChartWords' order. There is no "high
// cards" row and no high-card clause under "points", which ChartWords adds only when
// rules.highCards is set.
const char* drawlet::strategy::CarriedGameExplanationText() {
  return R"explained(examples short 12 12,25,38,51,5:31 49,48,47,46,29:15 14,24,23,19,16:31 51,22,17,30,43:28 49,46,45,30,43:23 11,50,44,17,43:27 40,37,19,17,16:28 44,4,29,28,41:15 13,24,5,18,17:12 26,11,10,46,3:22 13,50,23,21,46:30 10,48,8,42,15:5
word short 49,48,47,46,29:15	straights possible	The straights the kept cards can still make: the runs of five ranks in a row (ace to 5 up to 10 to ace) that hold every kept rank, whatever the suits. Four to a straight is open when two such straights are left, inside when one is.	10S 9S 8S 7S can still make 6 to 10 and 7 to J: 2 straights possible (open) (line 2).
word short 39,38,24,37,36:27	points	A royal or straight flush draw scores one point for each straight its cards can still make and one more for a royal flush draw (all its cards ten to ace). A line by points takes the draws of its size that are worth about the same, whether royal or not.	KH QH JH 10H: 2 straights possible, a royal flush draw: 3 points (line 2).
word short 10,48,8,42,15:5	Any two, three or four suited cards	A line over many kinds of hold: it takes every hold of that many cards of one suit (of different ranks) that no line above took: flush draws, and royal and straight flush draws too.	10C 8C is two to a straight flush, 3 straights possible; no line above takes it, so line 12 does.
word short 25,24,23,46,32:7	royal flush draws included	A straight flush line that says so takes royal flush draws (cards ten to ace of one suit) just as straight flush draws of the same size.	QD JD 10D is three to a royal flush, 3 straights possible, held by line 7.
word short 49,46,30,3,2:3	penalty cards	Cards thrown away that would have helped the draw: every thrown card of a rank the kept cards lack that one of the straights they can still make would use, whatever its suit; and where the kept cards are all of one suit (a royal, straight flush or flush draw, or a single card), every thrown card of that suit too. So for a straight flush draw a thrown card of another suit counts when its rank would fill one of the draw's straights. Between two holds of one line in a hand, the one with fewer penalty cards is kept.	Line 12 keeps 10S 7S, with no penalty card, rather than 3C 2C, with 1 penalty card: 4H (in A to 5 and 2 to 6).
examples standard 18 12,25,38,51,5:31 49,48,47,46,29:15 14,24,23,19,16:31 51,22,17,30,43:28 49,46,45,30,43:23 12,24,49,48,34:31 11,50,44,17,43:27 40,37,19,17,16:28 44,4,29,28,41:15 14,38,5,16,15:25 13,24,5,18,17:12 26,11,10,46,3:22 13,50,23,21,46:30 10,48,8,42,15:5 50,10,35,44,29:7 38,35,47,19,15:3 51,24,35,45,18:7 40,12,47,5,15:5
word standard 50,10,35,44,29:7	straights possible	The straights the kept cards can still make: the runs of five ranks in a row (ace to 5 up to 10 to ace) that hold every kept rank, whatever the suits. Four to a straight is open when two such straights are left, inside when one is.	JS 10C 9H can still make 7 to J, 8 to Q and 9 to K: 3 straights possible (line 15).
word standard 52,37,36,8,41:6	points	A royal or straight flush draw scores one point for each straight its cards can still make and one more for a royal flush draw (all its cards ten to ace). A line by points takes the draws of its size that are worth about the same, whether royal or not.	JH 10H: 4 straights possible, a royal flush draw: 5 points (line 14).
word standard 14,45,18,17,15:29	Any two, three or four suited cards	A line over many kinds of hold: it takes every hold of that many cards of one suit (of different ranks) that no line above took: flush draws, and royal and straight flush draws too.	AD 5D 4D 2D is four to a straight flush, inside; no line above takes it, so line 5 does.
word standard 52,37,36,8,41:6	royal flush draws included	A straight flush line that says so takes royal flush draws (cards ten to ace of one suit) just as straight flush draws of the same size.	JH 10H is two to a royal flush, 4 straights possible, held by line 14.
word standard 49,46,30,3,2:3	penalty cards	Cards thrown away that would have helped the draw: every thrown card of a rank the kept cards lack that one of the straights they can still make would use, whatever its suit; and where the kept cards are all of one suit (a royal, straight flush or flush draw, or a single card), every thrown card of that suit too. So for a straight flush draw a thrown card of another suit counts when its rank would fill one of the draw's straights. Between two holds of one line in a hand, the one with fewer penalty cards is kept.	Line 16 keeps 10S 7S, with no penalty card, rather than 3C 2C, with 1 penalty card: 4H (in A to 5 and 2 to 6).
examples full 19 12,25,38,51,5:31 49,48,47,46,29:15 14,24,23,19,16:31 51,22,17,30,43:28 49,46,45,30,43:23 12,24,49,48,34:31 25,24,23,46,32:7 11,50,44,17,43:27 40,37,19,17,16:28 44,4,29,28,41:15 14,38,5,16,15:25 13,24,5,18,17:12 26,11,10,46,3:22 13,50,23,21,46:30 10,48,8,42,15:5 50,10,35,44,29:7 38,35,47,19,15:3 51,24,35,45,18:7 40,12,47,5,15:5
word full 25,24,23,46,32:7	straights possible	The straights the kept cards can still make: the runs of five ranks in a row (ace to 5 up to 10 to ace) that hold every kept rank, whatever the suits. Four to a straight is open when two such straights are left, inside when one is.	QD JD 10D can still make 8 to Q, 9 to K and 10 to A: 3 straights possible (line 7).
word full 52,37,36,8,41:6	points	A royal or straight flush draw scores one point for each straight its cards can still make and one more for a royal flush draw (all its cards ten to ace). A line by points takes the draws of its size that are worth about the same, whether royal or not.	JH 10H: 4 straights possible, a royal flush draw: 5 points (line 15).
word full 14,45,18,17,15:29	Any two, three or four suited cards	A line over many kinds of hold: it takes every hold of that many cards of one suit (of different ranks) that no line above took: flush draws, and royal and straight flush draws too.	AD 5D 4D 2D is four to a straight flush, inside; no line above takes it, so line 5 does.
word full 52,37,36,8,41:6	royal flush draws included	A straight flush line that says so takes royal flush draws (cards ten to ace of one suit) just as straight flush draws of the same size.	JH 10H is two to a royal flush, 4 straights possible, held by line 15.
word full 49,46,30,3,2:3	penalty cards	Cards thrown away that would have helped the draw: every thrown card of a rank the kept cards lack that one of the straights they can still make would use, whatever its suit; and where the kept cards are all of one suit (a royal, straight flush or flush draw, or a single card), every thrown card of that suit too. So for a straight flush draw a thrown card of another suit counts when its rank would fill one of the draw's straights. Between two holds of one line in a hand, the one with fewer penalty cards is kept.	Line 17 keeps 10S 7S, with no penalty card, rather than 3C 2C, with 1 penalty card: 4H (in A to 5 and 2 to 6).
)explained";
}
