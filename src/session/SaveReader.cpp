/*
 * Parses a save's text with one cursor, in two stages. readHead checks the first line, the
 * checksum line and the sum over all before it, then takes the digest and the seed; readBody goes
 * item by item through SaveFields::order(). nextRawLine moves at and lineNumber together, and
 * number turns words into range-checked values. A fault returns false up through the callers, and
 * the first one is kept. readBody needs a readHead that succeeded, since the seed, the digest and
 * the body's end come from there.
 */
#include "session/SaveReader.h"

#include "board/Board.h"
#include "foundation/Fnv1a.h"
#include "match/Match.h"
#include "session/ReplayFormat.h"
#include "session/ReplayReader.h"
#include "session/SpacedWords.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <limits>
#include <streambuf>

namespace {
	const int64_t int32Lowest = std::numeric_limits<int32_t>::min();
	const int64_t int32Highest = std::numeric_limits<int32_t>::max();
	// Playing time in milliseconds up to some 35 years: in microseconds it
	// still fits a 64-bit number.
	const int64_t timeHighest = int64_t(1) << 40;
	// The shortest piece record: thirteen one-digit numbers.
	const size_t shortestPieceLine = 26;

	std::string quoted(std::string_view word)
	{
		return ReplayFormat::quoted(std::string(word));
	}

	// A stream that reads a part of the save's text where it lies: the
	// history is read by the replay's reader without a copy of its lines.
	class TextView : public std::istream {
	public:
		TextView(const char *begin, const char *end)
			: std::istream(nullptr), buffer(begin, end)
		{
			// The base class is built before buffer exists, so it starts with none and in a bad
			// state; setting the buffer here also clears that state.
			rdbuf(&buffer);
		}

	private:
		class Buffer : public std::streambuf {
		public:
			Buffer(const char *begin, const char *end)
			{
				// Only read: the get area is never written through.
				char *first = const_cast<char *>(begin);
				// The whole range is the get area, and underflow is not overridden, so a read past
				// the last character gives end of file. The text must outlive the view and stay
				// unchanged.
				setg(first, first, first + (end - begin));
			}
		};

		Buffer buffer;
	};

	// A small count in words, as the messages give the numbers of a line.
	std::string countWord(size_t count)
	{
		const char *const words[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
			"eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen",
			"twenty"};
		// The table runs from 0 to 20, so 20 gives "twenty" and 21 gives "21".
		return count < sizeof(words) / sizeof(words[0]) ? words[count] : std::to_string(count);
	}

	std::vector<std::string> strings(const std::vector<std::string_view> &words)
	{
		return std::vector<std::string>(words.begin(), words.end());
	}
}

// The reader owns the text: the string_views in Words point into it and hold only as long as it
// stays in place.
SaveReader::SaveReader(std::string text, const std::string &name)
	: text(std::move(text)), fileName(name)
{
}

// Returns false so that a caller can report and leave in one statement. lineNumber must already be
// that of the faulty line.
bool SaveReader::fail(const std::string &reason)
{
	if(fault.empty())
		fault = fileName + ":" + std::to_string(lineNumber) + ": " + reason;
	return false;
}

// For faults that belong to no single line, so the message has no line number.
bool SaveReader::failWhole(const std::string &reason)
{
	if(fault.empty())
		fault = fileName + ": " + reason;
	return false;
}

bool SaveReader::readHead()
{
	const std::string version = std::to_string(SaveFormat::version);
	const std::string first = std::string(SaveFormat::magic) + " " + version;
	// Comes before the text.back() below, which needs at least one character.
	if(text.empty())
		return failWhole("the file is empty: it is no save");
	// The first line tells a save from anything else, and its version, before
	// anything else is read.
	const size_t firstEnd = text.find('\n');
	const std::string_view firstLine(text.data(), firstEnd == std::string::npos ? text.size() : firstEnd);
	const std::string_view magic(SaveFormat::magic);
	// The space is compared too, so a longer word that merely begins with the magic is not taken
	// for it.
	if(firstLine.substr(0, magic.size() + 1) != std::string(magic) + " ")
		return failWhole("no save: the first line is not \"" + first + "\"");
	if(firstLine != first)
		return failWhole("a save of another version: the first line is " + quoted(firstLine) + ", this game reads \""
			+ first + "\"");

	// The last line is the checksum of everything before it: a file cut
	// short lacks it, and a file changed after it was written fails it.
	if(text.back() != '\n')
		return failWhole("the file is cut short: it does not end with its checksum line");
	// The search starts before the final line break, to find the one that ends the line before. In
	// "A\nB\n" it starts at 2 and finds 1, so the last line starts at 2. With a single line rfind
	// gives npos, and adding 1 wraps to 0, which is refused below.
	const size_t lastStart = text.rfind('\n', text.size() - 2) + 1;
	const std::string_view lastLine(text.data() + lastStart, text.size() - 1 - lastStart);
	const std::string_view key("checksum ");
	uint64_t checksum = 0;
	// The length is compared first: nine characters of key and sixteen digits, 25 in all.
	if(lastStart == 0 || lastLine.size() != key.size() + 16 || lastLine.substr(0, key.size()) != key
		|| !ReplayFormat::parseHex(std::string(lastLine.substr(key.size())), checksum))
		return failWhole("the file is cut short: it does not end with its checksum line");
	Fnv1a hash;
	// The sum covers the line break before the checksum line, but nothing of that line itself.
	hash.addBytes(text.data(), lastStart);
	if(hash.value() != checksum)
		return failWhole("the checksum does not match: the file was changed or damaged after it was written");
	// The body ends where the checksum line starts, so nextRawLine stops short of it.
	bodyEnd = lastStart;
	// firstEnd is a real position here: a text without a line break has been refused above.
	at = firstEnd + 1;
	lineNumber = 1;

	Words words;
	if(!keyLine(SaveFields::key(SaveFields::Line::Data), 1, words, "data D"))
		return false;
	if(!ReplayFormat::parseHex(std::string(words[1]), headDigest))
		return fail("the data digest " + quoted(words[1]) + " is not 16 lowercase hex digits");
	if(!keyLine(SaveFields::key(SaveFields::Line::Seed), 1, words, "seed S")
		|| !numberInto(words[1], 0, std::numeric_limits<uint32_t>::max(), headSeed))
		return false;
	// Set last, so a head that failed part way leaves readBody closed.
	headRead = true;
	return true;
}

bool SaveReader::nextRawLine(std::string_view &line, const char *due, size_t limit)
{
	if(at >= bodyEnd)
	{
		// Counted although no body line is left, so the message names the place where the missing
		// line was due.
		++lineNumber;
		return fail(std::string("the save ends before its ") + due + " line");
	}
	// Always finds a line break: bodyEnd lies just after one, and at is before bodyEnd.
	const size_t end = text.find('\n', at);
	++lineNumber;
	// Measured before anything is made of it: a line of a hundred
	// megabytes split into words would take ten times its size.
	if(end - at > limit)
		return fail("the line is longer than " + std::to_string(limit) + " characters");
	line = std::string_view(text.data() + at, end - at);
	at = end + 1;
	return true;
}

// On success words holds at least one word and no empty one, since splitSpacedWords refuses both;
// callers may use words[0] unchecked.
bool SaveReader::nextLine(Words &words, const char *due)
{
	words.clear();
	std::string_view line;
	if(!nextRawLine(line, due, longestLine))
		return false;
	if(const char *problem = splitSpacedWords(line, words))
		return fail(problem);
	return true;
}

// On success words[0] is the key and words[1] to words[count] exist, so callers index them without
// a check of their own. form serves the message only.
bool SaveReader::keyLine(const char *key, size_t count, Words &words, const char *form)
{
	if(!nextLine(words, key))
		return false;
	if(words[0] != key || words.size() != count + 1)
		return fail(std::string("the line is not \"") + form + "\"");
	return true;
}

bool SaveReader::number(std::string_view word, int64_t lowest, int64_t highest, int64_t &value)
{
	// Plain decimal digits with a minus sign at most: the writer's numbers.
	int64_t read = 0;
	const char *end = word.data() + word.size();
	const std::from_chars_result parsed = std::from_chars(word.data(), end, read);
	// from_chars stops at the first character that does not fit, so "12x" parses as 12 but leaves
	// parsed.ptr short of the end. A number too large for 64 bits comes back as an error in ec.
	// value is written only when all of this passes.
	if(word.empty() || parsed.ec != std::errc() || parsed.ptr != end || read < lowest || read > highest)
		return fail("the number " + quoted(word) + " is not a whole number from " + std::to_string(lowest) + " to "
			+ std::to_string(highest));
	value = read;
	return true;
}

template<class T>
bool SaveReader::numberInto(std::string_view word, int64_t lowest, int64_t highest, T &value)
{
	// The range is checked in 64 bits before the cast. The caller must give bounds that T can
	// hold, or the cast would change the number.
	int64_t read = 0;
	if(!number(word, lowest, highest, read))
		return false;
	value = static_cast<T>(read);
	return true;
}

bool SaveReader::side(std::string_view word, Side &value)
{
	if(!ReplayFormat::sideForWord(std::string(word), value))
		return fail("the side " + quoted(word) + " is neither White nor Black");
	return true;
}

// The items share state.steps: it bounds the numbers, the history and the samples of other lines,
// so the step line has to be read before them. After a false return, contents holds whatever was
// read up to the fault.
bool SaveReader::readBody(const ChessSet &chessSet, SaveContents &contents)
{
	using Line = SaveFields::Line;
	// A fault of the head is kept as it stands; the other message is for a caller that skipped
	// readHead.
	if(!headRead)
		return failed() ? false : failWhole("the head was not read");
	// Starts from fresh values, since the lists below are filled by appending.
	contents = SaveContents();
	// The orders' lines name types of the chess set, at whatever length it
	// names them; no other line of the body comes near.
	longestLine = ReplayReader::lineLimit(chessSet);
	MatchState &state = contents.match;
	MatchSession::State &session = contents.session;
	state.seed = headSeed;
	Words words;
	for(Line line : SaveFields::order())
	{
		const char *key = SaveFields::key(line);
		switch(line)
		{
			case Line::Format:
			case Line::Data:
			case Line::Seed:
			case Line::Checksum:
				// The head's, read before the body.
				break;
			case Line::Step:
			case Line::Money:
			case Line::Lost:
			case Line::Counted:
			case Line::Kings:
			{
				const std::vector<SaveFields::Number<MatchState>> &numbers = SaveFields::matchNumbers(line);
				// The step is passed by value, so a line that sets state.steps is still judged
				// throughout at the step from before it. The temporary form string lives until the
				// whole condition is evaluated, which covers the call that uses its c_str().
				if(!keyLine(key, numbers.size(), words, (key + SaveFields::names(numbers)).c_str())
					|| !readNumbers(words, 1, numbers, state.steps, state))
					return false;
				break;
			}
			case Line::Result:
				if(!keyLine(key, 1, words, "result R"))
					return false;
				if(!ReplayFormat::resultForWord(std::string(words[1]), state.result))
					return fail("the result " + quoted(words[1]) + " is none of running, white, black and draw");
				// Compares two items, so it relies on the step being read before the result.
				if(state.result == MatchResult::Running && state.steps == Match::lastStep)
					return fail("the match runs at step " + std::to_string(state.steps)
						+ ", where a running match ends in a draw");
				break;
			case Line::Random:
				if(!randomLine(state.random))
					return false;
				break;
			case Line::Settings:
				if(!settingsLines(chessSet, state))
					return false;
				break;
			case Line::Pieces:
				if(!pieceLines(state))
					return false;
				break;
			case Line::Free:
				if(!freeLine(state))
					return false;
				break;
			case Line::Player:
				if(!keyLine(key, 1, words, "player SIDE") || !side(words[1], session.player))
					return false;
				break;
			case Line::Seats:
				if(!keyLine(key, 2, words, "seats WHITE BLACK"))
					return false;
				for(size_t k = 0; k < 2; ++k)
					if(!SaveFormat::seatForWord(std::string(words[1 + k]), session.seats[k]))
						return fail("the seat " + quoted(words[1 + k]) + " is none of nobody, player, commander and "
							"remote");
				break;
			case Line::Commanders:
				if(!commanderLines(chessSet, state.steps, session))
					return false;
				break;
			case Line::Due:
				if(!dueLines(chessSet, session))
					return false;
				break;
			case Line::View:
				if(!viewLine(contents.view))
					return false;
				break;
			case Line::Clock:
				if(!clockLine(contents.view))
					return false;
				break;
			case Line::History:
				if(!historyLines(chessSet, state.steps, session))
					return false;
				break;
			case Line::Graphs:
				if(!graphsLines(chessSet, state.steps, contents.record))
					return false;
				break;
			case Line::Hash:
			{
				if(!keyLine(key, 2, words, "hash T H"))
					return false;
				int32_t hashStep = 0;
				if(!numberInto(words[1], 0, int32Highest, hashStep))
					return false;
				// The step stands in the save twice, and both must agree. The hash is only parsed
				// and handed on in contents; it is not compared with the state here.
				if(hashStep != state.steps)
					return fail("the hash is of step " + std::string(words[1]) + ", the save of step "
						+ std::to_string(state.steps));
				if(!ReplayFormat::parseHex(std::string(words[2]), contents.hash))
					return fail("the hash " + quoted(words[2]) + " is not 16 lowercase hex digits");
				break;
			}
		}
	}
	// The items must use up the body exactly. The count goes up by one to name the first surplus
	// line.
	if(at != bodyEnd)
	{
		++lineNumber;
		return fail("a line after the hash line: the checksum line comes next");
	}
	return true;
}

// The caller must have checked that words reaches first + numbers.size() - 1. Values are set one
// by one, so a fault at the third number leaves the first two in the record.
template<class Record>
bool SaveReader::readNumbers(const Words &words, size_t first, const std::vector<SaveFields::Number<Record>> &numbers,
	int64_t step, Record &record)
{
	for(size_t k = 0; k < numbers.size(); ++k)
	{
		const SaveFields::Number<Record> &each = numbers[k];
		int64_t value = 0;
		if(!number(words[first + k], each.lowest.at(step), each.highest.at(step), value))
			return false;
		each.set(record, value);
	}
	return true;
}

bool SaveReader::settingsLines(const ChessSet &chessSet, MatchState &state)
{
	const std::vector<SaveFields::Number<SettingsRecord>> &numbers = SaveFields::settingsNumbers();
	const char *key = SaveFields::key(SaveFields::Line::Settings);
	const std::string form = key + std::string(" SIDE") + SaveFields::names(numbers);
	Words words;
	// White's lines for all types come first, then Black's: with six types, lines one to six are
	// White's and seven to twelve Black's. A line names its side but not its type, which follows
	// from its place alone.
	for(Side each : {Side::White, Side::Black})
		for(size_t k = 0; k < chessSet.size(); ++k)
		{
			SettingsRecord settings;
			Side named = Side::White;
			if(!keyLine(key, 1 + numbers.size(), words, form.c_str()) || !side(words[1], named))
				return false;
			if(named != each)
				return fail("the settings of " + std::string(ReplayFormat::sideWord(each)) + "'s " + chessSet[k]->name
					+ " are due here, not " + quoted(words[1]) + "'s: a side's settings come a line a type");
			if(!readNumbers(words, 2, numbers, state.steps, settings))
				return false;
			// Appended in the chess set's order, which ties a place in the list to a type.
			state.settings[static_cast<size_t>(each)].push_back(settings);
		}
	return true;
}

// Used for the match's own generator and for the two of each commander.
bool SaveReader::randomLine(Random::State &state)
{
	Words words;
	if(!keyLine(SaveFields::key(SaveFields::Line::Random), 1 + Random::stateWords, words, "random REAR and 31 words"))
		return false;
	// rear is held to 0 up to stateWords - 1, the range of an index into the words.
	if(!numberInto(words[1], 0, Random::stateWords - 1, state.rear))
		return false;
	// The key and rear take the first two places, so word k of the state is words[2 + k]. This
	// stays within the line as long as state.words has Random::stateWords entries.
	for(size_t k = 0; k < state.words.size(); ++k)
		if(!numberInto(words[2 + k], int32Lowest, int32Highest, state.words[k]))
			return false;
	return true;
}

// The count is only a claim until the lines are there, so the room made is limited by the bytes
// left: with 2600 of them, at most 2600 / 26 + 1 = 101 records, however large N is.
bool SaveReader::pieceLines(MatchState &state)
{
	const std::vector<SaveFields::Number<PieceRecord>> &numbers = SaveFields::pieceNumbers();
	Words words;
	size_t count = 0;
	if(!keyLine(SaveFields::key(SaveFields::Line::Pieces), 1, words, "pieces N")
		|| !numberInto(words[1], 0, int32Highest, count))
		return false;
	// No more records than the rest of the file could hold.
	state.pieces.reserve(std::min(count, (bodyEnd - at) / shortestPieceLine + 1));
	for(size_t slot = 0; slot < count; ++slot)
	{
		if(!nextLine(words, "piece record"))
			return false;
		if(words.size() != numbers.size())
			return fail("a piece record is " + countWord(numbers.size()) + " numbers:" + SaveFields::names(numbers));
		PieceRecord piece;
		if(!readNumbers(words, 0, numbers, state.steps, piece))
			return false;
		// A record carries no slot number: its place in the list is its slot.
		state.pieces.push_back(piece);
	}
	return true;
}

// Has to run after pieceLines, whose count sets the length allowed: with 1000 records a slot takes
// up to 4 digits and a space, so the limit is 32 + 5 * 1000 = 5032 characters. The 32 leave room
// for the key and the count.
bool SaveReader::freeLine(MatchState &state)
{
	// A slot a word, each below the count of records: the line's longest.
	const size_t slotWidth = std::to_string(state.pieces.size()).size() + 1;
	std::string_view line;
	if(!nextRawLine(line, "free", 32 + slotWidth * state.pieces.size()))
		return false;
	// Read a word at a time, without a list of them: the line holds a word
	// for every free slot. The spaces are checked first, as any line's.
	if(line.empty())
		return fail("an empty line");
	if(line.front() == ' ' || line.back() == ' ' || line.find("  ") != std::string_view::npos)
		return fail("words are separated by single spaces, with none at the start or the end of a line");
	// One more than the spaces, which holds because doubled and outer spaces were refused above.
	const size_t words = static_cast<size_t>(std::count(line.begin(), line.end(), ' ')) + 1;
	size_t start = 0;
	// After the last word start lies past the end of the line, and one more call would make substr
	// throw. Each call below is therefore covered by a check on words first.
	auto nextWord = [&line, &start]() {
		const size_t end = std::min(line.find(' ', start), line.size());
		const std::string_view word = line.substr(start, end - start);
		start = end + 1;
		return word;
	};
	if(nextWord() != SaveFields::key(SaveFields::Line::Free) || words < 2)
		return fail("the line is not \"free K\" and the K free slots");
	const std::string_view count = nextWord();
	size_t freeCount = 0;
	if(!numberInto(count, 0, int32Highest, freeCount))
		return false;
	// "free 3 4 7 9" has five words, the key, the count and three slots, so 3 + 2 = 5 passes.
	if(words != freeCount + 2)
		return fail("\"free " + std::string(count) + "\" takes " + std::string(count) + " slots after it, not "
			+ std::to_string(words - 2));
	// The count now equals the slots present in the line, so the room made cannot exceed what the
	// file holds.
	state.freeSlots.resize(freeCount);
	for(size_t k = 0; k < freeCount; ++k)
		if(!numberInto(nextWord(), 0, int32Highest, state.freeSlots[k]))
			return false;
	return true;
}

// readOrder gives an empty string when the order is good, and otherwise the reason, to which fail
// adds the file and line.
bool SaveReader::orderFrom(const Words &words, size_t first, const ChessSet &chessSet, Order &order)
{
	const std::string problem = ReplayFormat::readOrder(strings(words), first, chessSet, order);
	return problem.empty() ? true : fail(problem);
}

// The save gives no number of commanders, so lines are taken until one starts with another key.
// Each commander is four lines: its own, White's random, Black's random and the follow-up. One
// that is absent keeps its value from the fresh contents.
bool SaveReader::commanderLines(const ChessSet &chessSet, int32_t step, MatchSession::State &session)
{
	const std::vector<SaveFields::Number<Commander::State>> &numbers = SaveFields::commanderNumbers();
	const char *key = SaveFields::key(SaveFields::Line::Commanders);
	// White's hand, Black's, the opponent: each at most once, in that order.
	const char *const roles[] = {"white", "black", "opponent"};
	size_t nextRole = 0;
	Words words;
	for(;;)
	{
		// Remembered because the end of the list shows only once the next item's line has been
		// read.
		const size_t lineStart = at;
		const int lineBefore = lineNumber;
		if(!nextLine(words, "due"))
			return false;
		if(words[0] != key)
		{
			// The line after the commanders is read again as the next item.
			at = lineStart;
			lineNumber = lineBefore;
			return true;
		}
		if(words.size() != 4 + numbers.size())
			return fail("the line is not \"" + std::string(key) + " ROLE SIDE STRENGTH" + SaveFields::names(numbers)
				+ "\"");
		// The search starts after the last role taken, so roles may be skipped but not repeated or
		// reversed. After "black" nextRole is 2: "opponent" is found, while "white" or a second
		// "black" runs on to 3 and is refused.
		size_t role = nextRole;
		while(role < 3 && words[1] != roles[role])
			++role;
		if(role == 3)
			return fail("the commander " + quoted(words[1]) + " is none of white, black and opponent, or comes out of "
				"that order");
		nextRole = role + 1;
		Commander::State hand;
		if(!side(words[2], hand.side))
			return false;
		if(!parseStrength(std::string(words[3]), hand.strength))
			return fail("the strength " + quoted(words[3]) + " is none of none, easy, normal and hard");
		if(!readNumbers(words, 4, numbers, step, hand))
			return false;
		if(!randomLine(hand.whiteRandom) || !randomLine(hand.blackRandom))
			return false;
		if(!nextLine(words, "followup"))
			return false;
		if(words[0] != "followup")
			return fail("the line is not \"followup none\" or \"followup\" and an order");
		if(words.size() == 2 && words[1] == "none")
			hand.hasFollowUp = false;
		else if(!orderFrom(words, 1, chessSet, hand.followUp))
			return false;
		else
			hand.hasFollowUp = true;
		// Roles 0 and 1 double as the indexes of White's and Black's hands.
		if(role < 2)
			session.hands[role] = hand;
		else
			session.opponent = hand;
	}
}

// Each line is a step and then an order, so the order's words start at 1. The orders keep the
// sequence of the file, and the list grows only as lines are really read.
bool SaveReader::dueLines(const ChessSet &chessSet, MatchSession::State &session)
{
	Words words;
	size_t count = 0;
	if(!keyLine(SaveFields::key(SaveFields::Line::Due), 1, words, "due N")
		|| !numberInto(words[1], 0, int32Highest, count))
		return false;
	for(size_t k = 0; k < count; ++k)
	{
		MatchSession::Scheduled due{0, Order()};
		if(!nextLine(words, "due order") || !numberInto(words[0], 0, int32Highest, due.step)
			|| !orderFrom(words, 1, chessSet, due.order))
			return false;
		session.waiting.push_back(due);
	}
	return true;
}

bool SaveReader::viewLine(SaveView &view)
{
	Words words;
	if(!keyLine(SaveFields::key(SaveFields::Line::View), 4, words, "view ZOOM X Y help|nohelp")
		|| !numberInto(words[1], 0, int32Highest, view.zoom))
		return false;
	float *corner[] = {&view.x, &view.y};
	for(size_t k = 0; k < 2; ++k)
	{
		// The writer's floats: digits, a point, an exponent, a sign.
		const std::string word(words[2 + k]);
		char *end = nullptr;
		// strtof alone would also take leading blanks, "inf", "nan" and hexadecimal; the list of
		// allowed characters shuts these out. A number such as 1e99 passes that list but overflows
		// to infinity, which isfinite refuses.
		const float value = std::strtof(word.c_str(), &end);
		if(word.empty() || end != word.c_str() + word.size() || word.find_first_not_of("+-.0123456789e") != std::string::npos
			|| !std::isfinite(value))
			return fail("the position " + quoted(word) + " is not a number");
		*corner[k] = value;
	}
	if(words[4] != "help" && words[4] != "nohelp")
		return fail("the view ends with help or nohelp, not " + quoted(words[4]));
	view.helpShown = words[4] == "help";
	return true;
}

// The highest time is 2^40 = 1,099,511,627,776 milliseconds; times 1000 that is about 1.1 * 10^15,
// well below the 64-bit limit of about 9.2 * 10^18.
bool SaveReader::clockLine(SaveView &view)
{
	Words words;
	if(!keyLine(SaveFields::key(SaveFields::Line::Clock), 2, words, "clock MILLISECONDS running|paused")
		|| !numberInto(words[1], 0, timeHighest, view.playingMilliseconds))
		return false;
	if(words[2] != "running" && words[2] != "paused")
		return fail("the clock ends with running or paused, not " + quoted(words[2]));
	view.paused = words[2] == "paused";
	return true;
}

// Finds where the N lines end, lets a ReplayReader parse just that stretch, and then moves the
// cursor past it.
bool SaveReader::historyLines(const ChessSet &chessSet, int32_t step, MatchSession::State &session)
{
	Words words;
	size_t count = 0;
	if(!keyLine(SaveFields::key(SaveFields::Line::History), 1, words, "history N")
		|| !numberInto(words[1], 0, int32Highest, count))
		return false;
	// The history's lines are a replay's records, read by the replay's own
	// reader.
	size_t end = at;
	for(size_t k = 0; k < count; ++k)
	{
		if(end >= bodyEnd)
		{
			lineNumber += static_cast<int>(k) + 1;
			return fail("the save ends before its " + std::to_string(count) + " history records");
		}
		end = text.find('\n', end) + 1;
	}
	// The reader starts from this lineNumber, and from the head's seed and digest. It owns the
	// stream, but the characters stay in text.
	ReplayReader reader(std::unique_ptr<std::istream>(new TextView(text.data() + at, text.data() + end)), fileName,
		headSeed, headDigest, lineNumber);
	// The loop above has found a line for each record, so count is no longer just a claim.
	session.history.reserve(count);
	ReplayRecord record;
	while(reader.next(chessSet, record))
	{
		if(record.kind == ReplayRecord::Kind::End)
		{
			// lineNumber still stands at the history line while the records are read, so it is set
			// to the record's own line for the message.
			lineNumber = record.line;
			return fail("an end record in the history: a save's history holds orders and hashes");
		}
		if(record.step > step)
		{
			lineNumber = record.line;
			return fail("the history goes on to step " + std::to_string(record.step) + ", past the save's step "
				+ std::to_string(step));
		}
		session.history.push_back(std::move(record));
	}
	// next returns false at the end as well as at a fault; failed tells the two apart. The
	// reader's message is taken as it is, without the prefix fail would add.
	if(reader.failed())
	{
		if(fault.empty())
			fault = reader.problem();
		return false;
	}
	// These lines did not pass through nextRawLine, so the line number and the cursor are moved on
	// here.
	lineNumber += static_cast<int>(count);
	at = end;
	return true;
}

bool SaveReader::graphsLines(const ChessSet &chessSet, int32_t step, std::vector<StatsSample> &record)
{
	// A save made before the record was kept goes from its history to its
	// hash.
	const std::string key = SaveFields::key(SaveFields::Line::Graphs);
	// Looks ahead without moving the cursor, so when the item is absent the next one finds its
	// line untouched and record stays empty.
	if(at >= bodyEnd || text.compare(at, key.size() + 1, key + " ") != 0)
		return true;
	Words words;
	size_t count = 0;
	if(!keyLine(key.c_str(), 1, words, "graphs N") || !numberInto(words[1], 0, int32Highest, count))
		return false;
	const std::vector<SaveFields::Number<SideTally>> &numbers = SaveFields::tallyNumbers();
	const size_t types = chessSet.size();
	// The step, then one block a side. With six types and three tally numbers this is 1 + 2 * (6 +
	// 3) = 19 numbers, so a line has at most 12 * 19 = 228 characters.
	const size_t perLine = 1 + 2 * (types + numbers.size());
	// Each number at most eleven characters and a space; at least one and
	// a space, so that no more samples are made room for than the rest of
	// the file could hold.
	const size_t limit = 12 * perLine;
	record.reserve(std::min(count, (bodyEnd - at) / (2 * perLine) + 1));
	for(size_t k = 0; k < count; ++k)
	{
		std::string_view line;
		if(!nextRawLine(line, "graphs sample", limit))
			return false;
		// splitSpacedWords appends, so the words of the line before must go first.
		words.clear();
		if(const char *problem = splitSpacedWords(line, words))
			return fail(problem);
		if(words.size() != perLine)
			return fail("a sample of the graphs is " + countWord(perLine) + " numbers: STEP, then for White and for "
				"Black the live pieces of each of the " + std::to_string(types) + " types and"
				+ SaveFields::names(numbers));
		StatsSample sample;
		if(!numberInto(words[0], 0, step, sample.step))
			return false;
		// Equal steps are refused too, so a step has at most one sample. The test for an empty
		// record keeps back() from being called on it.
		if(!record.empty() && sample.step <= record.back().step)
			return fail("the sample of step " + std::to_string(sample.step) + " comes after the sample of step "
				+ std::to_string(record.back().step) + ": the samples go on in step order");
		for(size_t side = 0; side < 2; ++side)
		{
			SideTally &tally = sample.sides[side];
			// With six types and three tally numbers White's block starts at word 1 and Black's at
			// 10; their tally numbers start at 7 and 16.
			const size_t first = 1 + side * (types + numbers.size());
			tally.liveByType.resize(types);
			// The index is the type's place in the chess set, and the count goes no higher than
			// the board's cells.
			for(size_t type = 0; type < types; ++type)
				if(!numberInto(words[first + type], 0, Board::cellCount, tally.liveByType[type]))
					return false;
			if(!readNumbers(words, first + types, numbers, step, tally))
				return false;
		}
		record.push_back(std::move(sample));
	}
	return true;
}
