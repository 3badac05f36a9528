/*
 * Turns one message between the two machines of a match into bytes and back. The static makers
 * fill in a plain value, encode() writes its kind byte and then that kind's fields, and decode()
 * reads them in the same order, so a field added to one must be added to the other at the same
 * place. Kinds fall in two groups: handshakes carry mark, version and digest, the rest a step.
 * ByteReader does no bounds checks; decode() and readOrderFields() compare lengths before they
 * read. A refused message gives false and a reason in problem, and the message may then be half
 * filled.
 */
#include "net/NetMessage.h"

#include "net/NetProtocol.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {
	// Lowest byte first, whatever the machine's order.
	class ByteWriter {
	public:
		void byte(uint8_t value) { bytes.push_back(value); }
		void u16(uint16_t value) { unsigned_(value, 2); }
		void u32(uint32_t value) { unsigned_(value, 4); }
		// A negative number travels as its two's complement: -2 is written FE FF FF FF, and the
		// reader's i32() turns it back into -2.
		void i32(int32_t value) { unsigned_(static_cast<uint32_t>(value), 4); }
		void u64(uint64_t value) { unsigned_(value, 8); }
		// Writes no length. The caller puts one in front, as for a type name, or makes the text
		// the last field, as for a save.
		void text(const std::string &value) { bytes.insert(bytes.end(), value.begin(), value.end()); }

		std::vector<uint8_t> bytes;

	private:
		// Shifts the value down eight bits a turn and keeps the low byte: 0x0102 with a count of 2
		// gives 02, then 01. Bits above the count are dropped.
		void unsigned_(uint64_t value, int count)
		{
			for(int i = 0; i < count; ++i)
				bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
		}
	};

	// Reads what the writer wrote; the caller has checked the length first.
	class ByteReader {
	public:
		// Keeps the pointer and copies nothing, so the bytes must outlive the reader.
		ByteReader(const uint8_t *data, size_t size) : data(data), size(size) {}

		// Unsigned: a read past the end would make this wrap to a huge number, not go below zero,
		// so lengths are compared before reading.
		size_t left() const { return size - at; }
		uint8_t byte() { return data[at++]; }
		uint16_t u16() { return static_cast<uint16_t>(unsigned_(2)); }
		uint32_t u32() { return static_cast<uint32_t>(unsigned_(4)); }
		int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(unsigned_(4))); }
		uint64_t u64() { return unsigned_(8); }
		std::string text(size_t length)
		{
			std::string value(reinterpret_cast<const char *>(data + at), length);
			at += length;
			return value;
		}

	private:
		// The widening to 64 bits comes before the shift; a byte promoted to int could not be
		// shifted by 32 or more, which u64() needs.
		uint64_t unsigned_(int count)
		{
			uint64_t value = 0;
			for(int i = 0; i < count; ++i)
				value |= uint64_t(data[at++]) << (8 * i);
			return value;
		}

	private:
		const uint8_t *data;
		size_t size;
		size_t at = 0;
	};

	// The kind, the mark, the version and the digest.
	const size_t handshakeHead = 15;
	// The 23 bytes are seed 4, side 1, rate 2, last step 4, token 8 and rejoin seconds 4, which
	// makes 38 in all. A field added to the welcome changes this sum, and longestSave() follows
	// it.
	const size_t welcomeSize = handshakeHead + 23;
	const size_t tokenSize = 8;
	const size_t refuseSize = handshakeHead + 1;
	// The kind, the step, the order's kind and side.
	const size_t orderHead = 7;

	// Returns false so that a check can set its reason and leave in one statement.
	bool fail(std::string &problem, const std::string &reason)
	{
		problem = reason;
		return false;
	}

	// A type name is one word of a data file: no blank, no control byte.
	bool isWord(const std::string &name)
	{
		if(name.empty())
			return false;
		for(char c : name)
		{
			// Where char is signed, a byte above 127 would be negative and count as a control
			// byte. As unsigned, 0xC3 is 195 and passes, so names with UTF-8 letters are words.
			const unsigned char u = static_cast<unsigned char>(c);
			if(u <= ' ' || u == 127)
				return false;
		}
		return true;
	}

	// The corner lies within reach of zero on both axes. A width or height may be twice the reach,
	// enough to span from -reach to reach; zero is allowed, negative is not.
	bool cellsInRange(const CellRect &cells)
	{
		const int32_t reach = NetProtocol::cellReach;
		return cells.left >= -reach && cells.left <= reach && cells.top >= -reach && cells.top <= reach
			&& cells.width >= 0 && cells.width <= 2 * reach && cells.height >= 0 && cells.height <= 2 * reach;
	}

	std::string sizeText(size_t size)
	{
		return std::to_string(size) + (size == 1 ? " byte" : " bytes");
	}

	// A flag byte of an order: 0 or 1.
	bool readFlag(ByteReader &in, const char *name, bool &flag, std::string &problem)
	{
		// Any other value is refused rather than read as true, so a flag is accepted only as the
		// byte encode() writes for it.
		const uint8_t value = in.byte();
		if(value > 1)
			return fail(problem, std::string("a ") + name + " flag of " + std::to_string(value) + ", not 0 or 1");
		flag = value == 1;
		return true;
	}

	// An order's fields after its kind and side, in the order the table of
	// kinds gives them; size is the whole message's. A message that holds
	// more or less than its fields take is refused with both lengths.
	bool readOrderFields(ByteReader &in, size_t size, Order &order, std::string &problem)
	{
		auto wrongSize = [&](size_t expected, const std::string &why) {
			return fail(problem, "an order of " + sizeText(size) + ", not " + std::to_string(expected) + why);
		};
		// Grows with each field found, so that a refusal can name the right length. An order with
		// a type name "rook" and a keep byte comes to 7 + 2 + 4 + 1 = 14.
		size_t expected = orderHead;
		std::string why;
		if(order.hasType())
		{
			if(in.left() < 2)
				return fail(problem, "an order of " + sizeText(size) + ", too short for its type name");
			// The length comes from the sender and may be as high as 65535, so it is held against
			// the bytes left before text() uses it.
			const size_t length = in.u16();
			expected += 2 + length;
			why = " for a type name of " + sizeText(length);
			if(in.left() < length)
				return wrongSize(expected + (order.carries(Order::Keep) ? 1 : 0), why);
			order.typeName = in.text(length);
		}
		if(order.carries(Order::Keep))
		{
			expected += 1;
			if(in.left() < 1)
				return wrongSize(expected, why);
			if(!readFlag(in, "keep", order.keep, problem))
				return false;
		}
		// The clears flag has to be set before hasCells() is asked below: a rally that clears has
		// no cells and is 16 bytes shorter than one with them.
		if(order.carries(Order::OrClears))
		{
			expected += 1;
			if(in.left() < 1)
				return wrongSize(expected, why);
			if(!readFlag(in, "clears", order.clears, problem))
				return false;
		}
		if(order.hasCells())
		{
			expected += 16;
			if(in.left() < 16)
				return wrongSize(expected, why);
			order.cells.left = in.i32();
			order.cells.top = in.i32();
			order.cells.width = in.i32();
			order.cells.height = in.i32();
		}
		if(order.hasGroup())
		{
			expected += 1;
			if(in.left() < 1)
				return wrongSize(expected, why);
			order.group = in.byte();
		}
		// Bytes left over are refused too, so the fields account for the whole message.
		if(in.left() != 0)
			return wrongSize(expected, why);
		return true;
	}
}

// The base of the other handshake makers: it sets version and digest, and they replace the kind. A
// new handshake maker should start here too, or it would go out with version 0.
NetMessage NetMessage::hello(uint64_t digest)
{
	NetMessage message;
	message.kind = Kind::Hello;
	message.version = NetProtocol::version;
	message.digest = digest;
	return message;
}

NetMessage NetMessage::helloFor(uint64_t digest, Side side)
{
	NetMessage message = hello(digest);
	message.asksSide = true;
	message.side = side;
	return message;
}

// Leaves token and rejoinSeconds at 0, which tells the joiner that the host takes no player back.
NetMessage NetMessage::welcome(uint64_t digest, uint32_t seed, Side joinerSide, int32_t rate, int32_t lastStep)
{
	NetMessage message = hello(digest);
	message.kind = Kind::Welcome;
	message.seed = seed;
	message.side = joinerSide;
	message.rate = rate;
	message.lastStep = lastStep;
	return message;
}

NetMessage NetMessage::welcome(uint64_t digest, uint32_t seed, Side joinerSide, int32_t rate, int32_t lastStep,
	uint64_t token, int32_t rejoinSeconds)
{
	NetMessage message = welcome(digest, seed, joinerSide, rate, lastStep);
	message.token = token;
	message.rejoinSeconds = rejoinSeconds;
	return message;
}

// The refusal is a set of bits, so reasons are added together: 3 says that both version and data
// differ. At least one must be set, since decode() refuses 0.
NetMessage NetMessage::refuse(uint64_t digest, uint8_t refusal)
{
	NetMessage message = hello(digest);
	message.kind = Kind::Refuse;
	message.refusal = refusal;
	return message;
}

// Built on the welcome without a token, so token and wait stay 0 unless the caller sets them
// afterwards. The save must not be empty, or decode() finds the message too short.
NetMessage NetMessage::saved(uint64_t digest, uint32_t seed, Side joinerSide, int32_t rate, int32_t lastStep,
	const std::string &save)
{
	NetMessage message = welcome(digest, seed, joinerSide, rate, lastStep);
	message.kind = Kind::Saved;
	message.save = save;
	return message;
}

NetMessage NetMessage::watch(uint64_t digest)
{
	NetMessage message = hello(digest);
	message.kind = Kind::Watch;
	return message;
}

NetMessage NetMessage::complete(int32_t step)
{
	NetMessage message;
	message.kind = Kind::Complete;
	message.step = step;
	return message;
}

NetMessage NetMessage::ofOrder(const ::Order &order, int32_t step)
{
	NetMessage message;
	message.kind = Kind::Order;
	message.step = step;
	message.order = order;
	return message;
}

NetMessage NetMessage::done(int32_t step, uint32_t sent)
{
	NetMessage message;
	message.kind = Kind::Done;
	message.step = step;
	message.sent = sent;
	return message;
}

NetMessage NetMessage::ofHash(int32_t step, uint64_t hash)
{
	NetMessage message;
	message.kind = Kind::Hash;
	message.step = step;
	message.hash = hash;
	return message;
}

NetMessage NetMessage::pause(int32_t step)
{
	NetMessage message;
	message.kind = Kind::Pause;
	message.step = step;
	return message;
}

// Carries the step of the pause it ends, not a later one.
NetMessage NetMessage::resume(int32_t step)
{
	NetMessage message = pause(step);
	message.kind = Kind::Resume;
	return message;
}

// Starts from a hash message because both share step and hash, which encode() and decode() handle
// in one branch; the result follows as one more byte.
NetMessage NetMessage::end(int32_t step, uint64_t hash, MatchResult result)
{
	NetMessage message = ofHash(step, hash);
	message.kind = Kind::End;
	message.result = result;
	return message;
}

// Checks no ranges and narrows some fields with casts, so the values must already fit: an order
// that passes orderProblem(), a rate from 1 to the fastest. A watch ends after the digest; a
// pause, resume or complete message ends after the step.
std::vector<uint8_t> NetMessage::encode() const
{
	ByteWriter out;
	out.byte(static_cast<uint8_t>(kind));
	if(isHandshake())
	{
		for(char c : NetProtocol::mark)
			out.byte(static_cast<uint8_t>(c));
		out.u16(version);
		out.u64(digest);
		if(kind == Kind::Welcome || kind == Kind::Saved)
		{
			out.u32(seed);
			out.byte(static_cast<uint8_t>(side));
			out.u16(static_cast<uint16_t>(rate));
			out.i32(lastStep);
			out.u64(token);
			out.i32(rejoinSeconds);
			if(kind == Kind::Saved)
				out.text(save);
		}
		else if(kind == Kind::Refuse)
			out.byte(refusal);
		else if(kind == Kind::Hello)
		{
			// Neither optional field is announced; the reader tells them apart by length. With the
			// head of 15, a side makes 16, a token 23 and both 24, side first.
			if(asksSide)
				out.byte(static_cast<uint8_t>(side));
			if(token != 0)
				out.u64(token);
		}
		return out.bytes;
	}
	out.i32(step);
	if(kind == Kind::Order)
	{
		// The fields in the order the table of kinds gives them, as the
		// recordings write them.
		out.byte(static_cast<uint8_t>(order.kind));
		out.byte(static_cast<uint8_t>(order.side));
		if(order.hasType())
		{
			// Two bytes hold a length up to 65535; a longer name would be written with a length
			// that does not match its text.
			out.u16(static_cast<uint16_t>(order.typeName.size()));
			out.text(order.typeName);
		}
		if(order.carries(::Order::Keep))
			out.byte(order.keep ? 1 : 0);
		if(order.carries(::Order::OrClears))
			out.byte(order.clears ? 1 : 0);
		if(order.hasCells())
		{
			out.i32(order.cells.left);
			out.i32(order.cells.top);
			out.i32(order.cells.width);
			out.i32(order.cells.height);
		}
		if(order.hasGroup())
			out.byte(static_cast<uint8_t>(order.group));
	}
	else if(kind == Kind::Done)
		out.u32(sent);
	else if(kind == Kind::Hash || kind == Kind::End)
	{
		out.u64(hash);
		if(kind == Kind::End)
			out.byte(static_cast<uint8_t>(result));
	}
	return out.bytes;
}

bool NetMessage::decode(const uint8_t *data, size_t size, size_t limit, NetMessage &message, std::string &problem)
{
	// Clears what an earlier message left in a reused value, so fields this kind does not carry
	// hold their defaults.
	message = NetMessage();
	if(size > limit)
		return fail(problem, "a message of " + sizeText(size) + ", more than the limit of " + std::to_string(limit));
	if(size == 0)
		return fail(problem, "an empty message");
	ByteReader in(data, size);
	const uint8_t kindByte = in.byte();
	// Relies on Hello being the first kind and Complete the last. A kind added at the end is
	// refused here until this bound moves with it.
	if(kindByte < static_cast<uint8_t>(Kind::Hello) || kindByte > static_cast<uint8_t>(Kind::Complete))
		return fail(problem, "a message of unknown kind " + std::to_string(kindByte));
	message.kind = static_cast<Kind>(kindByte);
	const std::string name = described(message.kind);

	if(message.isHandshake())
	{
		// The size is tested first, so the comparison and the head's reads stay inside the data.
		if(size < handshakeHead || std::memcmp(data + 1, NetProtocol::mark, sizeof NetProtocol::mark) != 0)
			return fail(problem, name + " without the game's mark");
		// Steps over the four bytes of the mark, just compared.
		in.u32();
		message.version = in.u16();
		// From here a true result may mean another version, with the remaining fields at their
		// defaults. The caller has to compare the version before it uses them.
		message.digest = in.u64();
		// Another version's message is read as far as every version
		// writes it alike: enough to say how the two games differ.
		if(message.version != NetProtocol::version)
			return true;
		// The head alone is the length of a watch and of a hello with no extras. A longer hello
		// and a saved match are measured separately below.
		const size_t expected = message.kind == Kind::Welcome ? welcomeSize
			: message.kind == Kind::Refuse ? refuseSize : handshakeHead;
		// A saved match's text runs to the end of the message; the loader
		// checks it whole, as it checks a file.
		if(message.kind == Kind::Saved)
		{
			if(size <= welcomeSize)
				return fail(problem, name + " of " + sizeText(size) + ", too short for a save");
		}
		else if(message.kind == Kind::Hello && size != handshakeHead)
		{
			// A side asked for, a token shown, or both.
			const size_t extra = size - handshakeHead;
			if(extra != 1 && extra != tokenSize && extra != 1 + tokenSize)
				return fail(problem, name + " of " + sizeText(size) + ", not " + std::to_string(handshakeHead) + ", "
					+ std::to_string(handshakeHead + 1) + ", " + std::to_string(handshakeHead + tokenSize) + " or "
					+ std::to_string(handshakeHead + 1 + tokenSize));
			// An extra of 1 or 9 bytes has a side, one of 8 or 9 a token. With 9 both blocks run,
			// side before token, as encode() writes them.
			if(extra != tokenSize)
			{
				const uint8_t side = in.byte();
				if(side > 1)
					return fail(problem, "a side " + std::to_string(side) + " that is neither White (0) nor Black (1)");
				message.asksSide = true;
				message.side = static_cast<Side>(side);
			}
			if(extra != 1)
			{
				message.token = in.u64();
				// A token of 0 stands for none, and encode() leaves it out, so its presence here
				// cannot come from a proper hello.
				if(message.token == 0)
					return fail(problem, "a hello with the token 0, which no player is given");
			}
		}
		else if(size != expected)
			return fail(problem, name + " of " + sizeText(size) + ", not " + std::to_string(expected));
		if(message.kind == Kind::Welcome || message.kind == Kind::Saved)
		{
			// The length is settled, so the fields are read in one run and judged afterwards; the
			// save's text then starts right where the reader stands.
			message.seed = in.u32();
			const uint8_t side = in.byte();
			message.rate = in.u16();
			message.lastStep = in.i32();
			message.token = in.u64();
			message.rejoinSeconds = in.i32();
			if(side > 1)
				return fail(problem, "a side " + std::to_string(side) + " that is neither White (0) nor Black (1)");
			message.side = static_cast<Side>(side);
			if(message.rate < 1 || message.rate > NetProtocol::fastestRate)
				return fail(problem, "a pace of " + std::to_string(message.rate) + " steps a second, not 1 to "
					+ std::to_string(NetProtocol::fastestRate));
			if(message.lastStep < 0)
				return fail(problem, "a negative last step");
			if(message.rejoinSeconds < 0 || message.rejoinSeconds > NetProtocol::longestRejoinSeconds)
				return fail(problem, "a wait for a rejoin of " + std::to_string(message.rejoinSeconds) + " seconds, not 0 "
					"to " + std::to_string(NetProtocol::longestRejoinSeconds));
			if(message.kind == Kind::Saved)
				message.save = in.text(in.left());
		}
		else if(message.kind == Kind::Refuse)
		{
			message.refusal = in.byte();
			// At least one bit must be set and none outside knownRefusals. With 127 known, 3
			// passes while 0 and 128 are refused.
			if(message.refusal == 0 || (message.refusal & ~knownRefusals) != 0)
				return fail(problem, "a refusal for unknown reasons " + std::to_string(message.refusal));
		}
		return true;
	}

	if(size < 5)
		return fail(problem, name + " of " + sizeText(size) + ", too short for its step");
	message.step = in.i32();
	if(message.step < 0)
		return fail(problem, name + " for the negative step " + std::to_string(message.step));

	if(message.kind == Kind::Order)
	{
		if(size < orderHead)
			return fail(problem, "an order of " + sizeText(size) + ", too short for its kind and side");
		const uint8_t orderKind = in.byte();
		const uint8_t side = in.byte();
		// The kind is checked before the cast because readOrderFields() asks the order which
		// fields its kind carries.
		if(orderKind >= ::Order::kindCount)
			return fail(problem, "an order of unknown kind " + std::to_string(orderKind));
		if(side > 1)
			return fail(problem, "a side " + std::to_string(side) + " that is neither White (0) nor Black (1)");
		::Order &order = message.order;
		order.kind = static_cast<::Order::Kind>(orderKind);
		order.side = static_cast<Side>(side);
		if(!readOrderFields(in, size, order, problem))
			return false;
		// The lengths were right; now the values are judged by the same rules a sender can apply
		// beforehand. An accepted order leaves problem empty.
		problem = orderProblem(order);
		return problem.empty();
	}

	// Kind and step take 5 bytes; done adds a count of 4, hash adds 8, and end adds 8 and a result
	// byte. The others stop at 5.
	const size_t expected = message.kind == Kind::Done ? 9 : message.kind == Kind::Hash ? 13
		: message.kind == Kind::End ? 14 : 5;
	if(size != expected)
		return fail(problem, name + " of " + sizeText(size) + ", not " + std::to_string(expected));
	if(message.kind == Kind::Done)
		message.sent = in.u32();
	else if(message.kind == Kind::Hash || message.kind == Kind::End)
	{
		message.hash = in.u64();
		if(message.kind == Kind::End)
		{
			const uint8_t result = in.byte();
			// Draw is the highest value accepted, so a result added after it needs this bound
			// moved.
			if(result > static_cast<uint8_t>(MatchResult::Draw))
				return fail(problem, "an end with the unknown result " + std::to_string(result));
			message.result = static_cast<MatchResult>(result);
		}
	}
	return true;
}

// Gives the first problem found: group, then cells, then name. Fields the order's kind does not
// carry are not looked at, whatever they hold.
std::string NetMessage::orderProblem(const ::Order &order)
{
	if(order.hasGroup() && (order.group < ::Order::firstGroup || order.group > ::Order::lastGroup))
		return "a control group " + std::to_string(order.group) + " that is not from "
			+ std::to_string(::Order::firstGroup) + " to " + std::to_string(::Order::lastGroup);
	if(order.hasCells() && !cellsInRange(order.cells))
		return "cells " + std::to_string(order.cells.left) + " " + std::to_string(order.cells.top) + " "
			+ std::to_string(order.cells.width) + " " + std::to_string(order.cells.height)
			+ " out of range";
	if(order.hasType() && !isWord(order.typeName))
		return "a type name that is no word";
	// Leaves room in a packet for the margin that limitFor() also adds around a name.
	if(order.hasType() && order.typeName.size() > NetProtocol::packetLimit - NetProtocol::messageMargin)
		return "a type name too long to send";
	return "";
}

// Long type names raise the limit and short ones never lower it below messageLimit.
size_t NetMessage::limitFor(size_t longestTypeName)
{
	return std::max(NetProtocol::messageLimit, longestTypeName + NetProtocol::messageMargin);
}

size_t NetMessage::longestSave()
{
	return NetProtocol::savedMatchLimit - welcomeSize;
}

// A set with no types counts as a longest name of 0.
size_t NetMessage::limitFor(const ChessSet &chessSet)
{
	size_t longest = 0;
	for(const std::unique_ptr<PieceType> &type : chessSet)
		longest = std::max(longest, type->name.size());
	return limitFor(longest);
}

std::string NetMessage::described(Kind kind)
{
	const char *name = kindName(kind);
	// The article follows the first letter: "an order message", "a hash message". Names must not
	// be empty, since strchr also finds the closing zero.
	return std::string(std::strchr("aeiou", name[0]) ? "an " : "a ") + name + " message";
}

const char *NetMessage::kindName(Kind kind)
{
	// With no default case, a compiler can warn about a kind that has no name here. The return
	// after the switch serves values outside the enum.
	switch(kind)
	{
		case Kind::Hello:
			return "hello";
		case Kind::Welcome:
			return "welcome";
		case Kind::Refuse:
			return "refusal";
		case Kind::Order:
			return "order";
		case Kind::Done:
			return "done";
		case Kind::Hash:
			return "hash";
		case Kind::Pause:
			return "pause";
		case Kind::Resume:
			return "resume";
		case Kind::End:
			return "end";
		case Kind::Saved:
			return "saved match";
		case Kind::Watch:
			return "watch";
		case Kind::Complete:
			return "complete steps";
	}
	return "unknown";
}
