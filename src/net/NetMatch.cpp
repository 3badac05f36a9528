#include "net/NetMatch.h"

#include "foundation/Fnv1a.h"
#include "foundation/Log.h"
#include "foundation/ResourcePaths.h"
#include "match/Match.h"
#include "net/Lockstep.h"
#include "net/NetMessage.h"
#include "net/NetProtocol.h"
#include "net/RejoinToken.h"
#include "session/MatchSession.h"
#include "session/SaveFormat.h"

#include <algorithm>
#include <cstdio>

std::string NetMatch::differenceText(uint8_t differs, uint16_t theirVersion, uint64_t theirDigest, uint64_t ourDigest,
	bool showedToken)
{
	std::string text;
	if(differs & NetMessage::versionDiffers)
		text = "another version of the game (network version " + std::to_string(theirVersion) + " there, "
			+ std::to_string(NetProtocol::version) + " here)";
	if(differs & NetMessage::dataDiffers)
		text += std::string(text.empty() ? "" : " and ") + "another data set (data " + Fnv1a::hex(theirDigest)
			+ " there, " + Fnv1a::hex(ourDigest) + " here)";
	if(differs & NetMessage::watchersFull)
		text += std::string(text.empty() ? "" : " and ") + "the match has " + std::to_string(NetProtocol::watcherLimit)
			+ " watchers already";
	if(differs & NetMessage::sideDiffers)
		text += std::string(text.empty() ? "" : " and ") + "it asked to join again as the side that did not "
			"leave the match";
	if(differs & NetMessage::playersFull)
		text += std::string(text.empty() ? "" : " and ") + "the match has its players";
	if(differs & NetMessage::tokenDiffers)
		text += std::string(text.empty() ? "" : " and ") + (showedToken ? "its rejoin token is not the one the "
			"player who left was given" : "it showed no rejoin token, which the player who left was given");
	if(differs & NetMessage::matchTooLong)
		text += std::string(text.empty() ? "" : " and ") + "the match is too long to send";
	return text;
}

uint8_t NetMatch::differencesOf(const NetMessage &theirs, uint64_t ourDigest)
{
	if(theirs.version != NetProtocol::version)
		return NetMessage::versionDiffers | (theirs.digest != ourDigest ? NetMessage::dataDiffers : 0);
	return theirs.digest != ourDigest ? NetMessage::dataDiffers : 0;
}

NetMatch::NetMatch(SteadyTime::Source clock, uint64_t dataDigest, Starter starter)
	: now(SteadyTime::orSteady(clock)), digest(dataDigest), starter(std::move(starter))
{
}

NetMatch::~NetMatch()
{
	// The lockstep unlinks the session, which may still be read after.
	link.reset();
}

std::unique_ptr<NetMatch> NetMatch::host(const std::string &address, uint16_t port, const Terms &terms,
	uint64_t dataDigest, Starter starter, SteadyTime::Source clock)
{
	std::unique_ptr<NetMatch> match(new NetMatch(clock, dataDigest, std::move(starter)));
	match->hosting = true;
	match->matchTerms = terms;
	std::string problem = saveTooLong(terms.save.size());
	if(!problem.empty())
	{
		match->fail(State::Failed, "Cannot host the save: " + problem);
		return match;
	}
	// Room for the watchers, and for one more to be told there is none.
	match->net = NetConnection::listen(address, port, problem, NetProtocol::watcherLimit + 2);
	if(!match->net)
	{
		match->fail(State::Failed, problem);
		return match;
	}
	match->waitForPlayer();
	Log::info(match->line);
	return match;
}

std::unique_ptr<NetMatch> NetMatch::join(const std::string &hostName, uint16_t port, uint64_t dataDigest,
	Starter starter, SteadyTime::Source clock, uint32_t patienceMilliseconds)
{
	std::unique_ptr<NetMatch> match(new NetMatch(clock, dataDigest, std::move(starter)));
	match->address = hostName + ":" + std::to_string(port);
	match->phase = State::Connecting;
	std::string problem;
	match->net = NetConnection::connect(hostName, port, patienceMilliseconds, problem);
	if(!match->net)
	{
		match->fail(State::Failed, problem);
		return match;
	}
	match->line = "Connecting to " + match->address;
	Log::info(match->line);
	return match;
}

std::string NetMatch::saveTooLong(size_t saveBytes)
{
	if(saveBytes <= NetMessage::longestSave())
		return "";
	return "it is " + std::to_string(saveBytes) + " bytes saved, more than the " + std::to_string(NetMessage::longestSave())
		+ " a saved match may be sent to a player in";
}

uint16_t NetMatch::port() const
{
	return net ? net->port() : 0;
}

void NetMatch::waitForPlayer()
{
	phase = State::Waiting;
	greeted = false;
	line = "Waiting for a player on port " + std::to_string(port());
}

void NetMatch::fail(State state, const std::string &reason)
{
	phase = state;
	line = reason;
	Log::warning(reason);
}

void NetMatch::send(const NetMessage &message)
{
	const bool declaration = message.kind == NetMessage::Kind::Done;
	net->send(declaration ? NetProtocol::declarationChannel : NetProtocol::reliableChannel, message.encode(),
		!declaration);
}


void NetMatch::update(uint32_t waitMilliseconds)
{
	NetConnection::Event event;
	while(net && net->poll(waitMilliseconds, event))
	{
		waitMilliseconds = 0;
		handle(event);
	}
	checkTimers();
	sendDue();
}

void NetMatch::sendDue()
{
	// The watchers are served after the end too, when the player may be
	// gone already: the host's last words are theirs as well.
	if(link && net && (net->connected() || (phase == State::Finished && !guests.empty()))
		&& (playing() || phase == State::Finished))
	{
		link->measuredRoundTrip(net->roundTrip(), net->roundTripVariance());
		std::vector<NetMessage> reliable, declarations;
		link->collect(now(), reliable, declarations);
		for(const NetMessage &message : reliable)
			send(message);
		for(const NetMessage &message : declarations)
			send(message);
		// Only once everything given is collected does a save for a new
		// watcher hold exactly the orders it is not sent after.
		for(const NetMessage &message : reliable)
			forward(message);
		serveWatchers();
	}
	if(net)
		net->flush();
}

size_t NetMatch::watcherCount() const
{
	size_t count = 0;
	for(const auto &guest : guests)
		count += guest.second.watching ? 1 : 0;
	return count;
}

void NetMatch::forward(const NetMessage &message)
{
	// A watcher steps by the host's hashes and end, and by the orders of
	// both sides; the pauses are the players' own.
	if(message.kind != NetMessage::Kind::Order && message.kind != NetMessage::Kind::Hash
		&& message.kind != NetMessage::Kind::End)
		return;
	std::vector<uint8_t> bytes;
	for(const auto &guest : guests)
		if(guest.second.served)
		{
			if(bytes.empty())
				bytes = message.encode();
			net->sendTo(guest.first, NetProtocol::reliableChannel, bytes, true);
		}
}

void NetMatch::serveWatchers()
{
	if(!link || !session || !hosting)
		return;
	std::vector<uint8_t> saved;
	std::vector<uint32_t> tooLong;
	for(auto &guest : guests)
	{
		if(!guest.second.watching || guest.second.served)
			continue;
		// One save of the match as it stands serves every watcher that
		// came since the last.
		if(saved.empty())
			saved = NetMessage::saved(digest, matchTerms.seed, ownSide, matchTerms.rate, matchTerms.lastStep,
				SaveFormat::text(*session, SaveView(), digest)).encode();
		if(saved.size() > NetProtocol::savedMatchLimit)
		{
			tooLong.push_back(guest.first);
			continue;
		}
		net->sendTo(guest.first, NetProtocol::reliableChannel, saved, true);
		guest.second.served = true;
	}
	for(uint32_t guest : tooLong)
	{
		net->sendTo(guest, NetProtocol::reliableChannel, NetMessage::refuse(digest, NetMessage::matchTooLong).encode(),
			true);
		net->closeGuest(guest);
		guests.erase(guest);
		Log::warning("Refused a watcher: the match, " + std::to_string(saved.size()) + " bytes saved, is too long "
			"to send");
	}
	// Both sides' orders up to the step are all sent, now and then: a
	// watcher makes no step past it.
	const int32_t complete = std::min(link->ownComplete(), link->peerComplete());
	const int64_t time = now();
	bool fresh = false;
	for(const auto &guest : guests)
		fresh = fresh || (guest.second.served && guest.second.complete < 0);
	if(!fresh && time - lastComplete < NetProtocol::declarationMicroseconds)
		return;
	std::vector<uint8_t> bytes;
	for(auto &guest : guests)
		if(guest.second.served && complete > guest.second.complete)
		{
			if(bytes.empty())
				bytes = NetMessage::complete(complete).encode();
			net->sendTo(guest.first, NetProtocol::reliableChannel, bytes, true);
			guest.second.complete = complete;
			lastComplete = time;
		}
}

void NetMatch::dropGuest(uint32_t guest, const std::string &reason)
{
	net->dropGuest(guest);
	guests.erase(guest);
	Log::warning(reason);
}

void NetMatch::handleGuest(const NetConnection::Event &event)
{
	const uint32_t id = event.guest;
	if(event.kind == NetConnection::Event::Kind::Connected)
	{
		Guest guest;
		guest.deadline = now() + NetProtocol::handshakeMicroseconds;
		guests[id] = guest;
		return;
	}
	auto found = guests.find(id);
	if(found == guests.end())
		return;
	if(event.kind == NetConnection::Event::Kind::Disconnected)
	{
		if(found->second.watching)
			Log::info("A watcher left: " + std::to_string(watcherCount() - 1) + " watching");
		guests.erase(found);
		return;
	}
	NetMessage message;
	std::string problem;
	const bool read = NetMessage::decode(event.data.data(), event.data.size(), NetProtocol::messageLimit, message,
		problem);
	// A watcher has nothing to say after its hello: ENet keeps the link
	// alive by itself.
	if(found->second.watching)
	{
		dropGuest(id, "Disconnected a watcher: " + (read ? NetMessage::described(message.kind) + " from a watcher, "
			"who gives no orders" : problem));
		return;
	}
	if(!read)
		dropGuest(id, "Disconnected a player: " + problem);
	else if(message.kind == NetMessage::Kind::Watch)
		admitWatcher(id, message);
	else if(message.kind == NetMessage::Kind::Hello && (!link || rejoinOpen) && takePlayersPlace(id))
	{
		guests.erase(id);
		lastHeard = now();
		deadline = lastHeard + NetProtocol::handshakeMicroseconds;
		greeted = true;
		handleHandshake(message);
	}
	else if(message.kind == NetMessage::Kind::Hello && showsPlayersToken(message))
		takeBack(id, message);
	else if(message.kind == NetMessage::Kind::Hello)
	{
		// Told why, as every player turned away is.
		net->sendTo(id, NetProtocol::reliableChannel, NetMessage::refuse(digest, NetMessage::playersFull).encode(), true);
		net->closeGuest(id);
		guests.erase(id);
		Log::warning("Refused a player: the match has its players");
	}
	else
		dropGuest(id, "Disconnected a player: " + NetMessage::described(message.kind) + " before its hello");
}

bool NetMatch::showsPlayersToken(const NetMessage &hello) const
{
	return hosting && link && playing() && matchTerms.rejoinSeconds > 0 && playerToken != 0
		&& hello.token == playerToken;
}

void NetMatch::takeBack(uint32_t guest, const NetMessage &hello)
{
	// The token says this is the player of the other side again: its old
	// connection, silent or not, is let go, and the match goes on with the
	// new one as after any rejoin.
	net->drop();
	phase = State::Left;
	line = "The other player left";
	Log::info(line + " at step " + std::to_string(session->match().steps()) + ": it came back on a new connection");
	otherLeft();
	net->promote(guest);
	guests.erase(guest);
	lastHeard = now();
	deadline = lastHeard + NetProtocol::handshakeMicroseconds;
	greeted = true;
	rejoin(hello);
}

bool NetMatch::takePlayersPlace(uint32_t guest)
{
	// One in the player's place that has not said who it is yet (a watcher,
	// likely, that came first) waits as a guest: the first player to say
	// hello plays.
	if(net->connected() && greeted)
	{
		const Guest waiting = Guest{false, false, -1, deadline};
		guests[net->demote()] = waiting;
		greeted = false;
	}
	return net->promote(guest);
}

void NetMatch::admitWatcher(uint32_t guest, const NetMessage &hello)
{
	const size_t watching = watcherCount();
	uint8_t differs = differencesOf(hello, digest);
	if(!differs && watching >= NetProtocol::watcherLimit)
		differs = NetMessage::watchersFull;
	if(differs)
	{
		net->sendTo(guest, NetProtocol::reliableChannel, NetMessage::refuse(digest, differs).encode(), true);
		net->closeGuest(guest);
		guests.erase(guest);
		Log::warning("Refused a watcher: " + differenceText(differs, hello.version, hello.digest, digest));
		return;
	}
	guests[guest].watching = true;
	Log::info("A watcher joined: " + std::to_string(watching + 1) + " watching");
}

void NetMatch::handle(const NetConnection::Event &event)
{
	if(event.guest != 0)
	{
		handleGuest(event);
		return;
	}
	switch(event.kind)
	{
		case NetConnection::Event::Kind::Connected:
			// A match over takes nobody new, and says so.
			if(hosting && link && !rejoinOpen && !playing())
			{
				send(NetMessage::refuse(digest, NetMessage::playersFull));
				net->close();
				Log::warning("Refused a player: the match has its players");
				break;
			}
			lastHeard = now();
			deadline = lastHeard + NetProtocol::handshakeMicroseconds;
			if(!hosting)
			{
				NetMessage hello = asksSide ? NetMessage::helloFor(digest, askedSide) : NetMessage::hello(digest);
				// A token kept from this host's match: this player may be
				// one who left it.
				shownToken = RejoinToken::read(tokenFolder, address);
				hello.token = shownToken;
				send(hello);
				line = "Connected to " + address + ": waiting for the host's answer";
			}
			greeted = true;
			break;
		case NetConnection::Event::Kind::Disconnected:
			disconnected();
			break;
		case NetConnection::Event::Kind::Received:
			lastHeard = now();
			// A player who joins again speaks the handshake first.
			if(link && !rejoinOpen)
				handleMatchMessage(event);
			else if(event.channel == NetProtocol::declarationChannel)
			{
				// The host declares steps as soon as it has sent its
				// welcome, and a declaration may overtake it: it is
				// passed over, the next one says as much.
			}
			else
			{
				NetMessage message;
				std::string problem;
				// Only a joiner takes a saved match, as long as it may be.
				if(!NetMessage::decode(event.data.data(), event.data.size(),
					hosting ? NetProtocol::messageLimit : NetProtocol::savedMatchLimit, message, problem))
					breakOff(problem);
				else
					handleHandshake(message);
			}
			break;
	}
}

void NetMatch::handleHandshake(const NetMessage &message)
{
	if(hosting && message.kind == NetMessage::Kind::Watch)
	{
		// A watcher in the player's place leaves it to the player.
		const uint32_t guest = net->demote();
		guests[guest] = Guest();
		admitWatcher(guest, message);
		greeted = false;
		if(!link)
			waitForPlayer();
		return;
	}
	if(hosting)
	{
		if(message.kind != NetMessage::Kind::Hello)
			breakOff(NetMessage::described(message.kind) + " before its hello");
		else if(rejoinOpen)
			rejoin(message);
		else
			welcome(message);
		return;
	}
	if(message.kind != NetMessage::Kind::Welcome && message.kind != NetMessage::Kind::Refuse
		&& message.kind != NetMessage::Kind::Saved)
	{
		breakOff(NetMessage::described(message.kind) + " before the host's welcome");
		return;
	}
	const uint8_t differs = differencesOf(message, digest);
	if(message.kind == NetMessage::Kind::Refuse)
	{
		// Told in this game's terms: what the host runs, against this one.
		net->drop();
		fail(State::Refused, "The host refused this game: "
			+ differenceText(differs ? differs : message.refusal, message.version, message.digest, digest,
				shownToken != 0));
		return;
	}
	if(differs)
	{
		net->close();
		fail(State::Refused, "Refused the host: " + differenceText(differs, message.version, message.digest, digest));
		return;
	}
	hostRejoinSeconds = message.rejoinSeconds;
	if(message.kind == NetMessage::Kind::Saved)
		beginSaved(message);
	else
		begin(message.seed, message.side, message.rate, message.lastStep);
	// Kept for a game started again, once the match is under way.
	if(link && message.token != 0 && RejoinToken::write(tokenFolder, address, message.token))
		shownToken = message.token;
}

void NetMatch::beginSaved(const NetMessage &message)
{
	auto refuse = [this](const std::string &reason) {
		net->close();
		fail(State::Refused, "Refused the host's saved match: " + reason);
	};
	if(!savedStarter)
	{
		refuse("this game goes on with no saved match");
		return;
	}
	// The save is outside input as any file is: the same loader checks it
	// whole, and nothing of it is used unless all of it holds.
	LoadedSave loaded = loadSaveText(message.save, "the host's save", ResourcePaths::resourcesDir);
	if(!loaded.session)
	{
		refuse(loaded.problem);
		return;
	}
	if(loaded.match->seed() != message.seed)
	{
		refuse("the save is of seed " + std::to_string(loaded.match->seed()) + ", the welcome of seed "
			+ std::to_string(message.seed));
		return;
	}
	begin(message.seed, message.side, message.rate, message.lastStep, &loaded);
}

void NetMatch::welcome(const NetMessage &hello)
{
	const uint8_t differs = differencesOf(hello, digest);
	if(differs)
	{
		send(NetMessage::refuse(digest, differs));
		net->close();
		// Refused, not silent: the handshake's deadline no longer runs.
		greeted = false;
		refused = "Refused a player: " + differenceText(differs, hello.version, hello.digest, digest);
		Log::warning(refused);
		return;
	}
	const Side joiner = otherSide(matchTerms.hostSide);
	// The token the player shows to take its seat back, when the host
	// takes one back at all.
	playerToken = matchTerms.rejoinSeconds > 0 ? RejoinToken::draw() : 0;
	NetMessage answer = matchTerms.save.empty()
		? NetMessage::welcome(digest, matchTerms.seed, joiner, matchTerms.rate, matchTerms.lastStep)
		: NetMessage::saved(digest, matchTerms.seed, joiner, matchTerms.rate, matchTerms.lastStep, matchTerms.save);
	answer.token = playerToken;
	answer.rejoinSeconds = matchTerms.rejoinSeconds;
	send(answer);
	begin(matchTerms.seed, matchTerms.hostSide, matchTerms.rate, matchTerms.lastStep);
	// The welcome takes half a round trip to arrive; the host starts then
	// too, so that both start at the same moment.
	if(phase == State::Playing)
	{
		phase = State::Starting;
		startAt = now() + int64_t(net->roundTrip()) * 500;
	}
}

void NetMatch::begin(uint32_t seed, Side side, int32_t rate, int32_t lastStep, LoadedSave *saved, bool again)
{
	matchTerms.seed = seed;
	matchTerms.hostSide = hosting ? side : otherSide(side);
	matchTerms.rate = rate;
	matchTerms.lastStep = lastStep;
	ownSide = side;
	// A host whose player joins again goes on with the session it has.
	if(saved)
		session = savedStarter(std::move(*saved), side);
	else if(!again)
		session = starter ? starter(seed, side) : nullptr;
	if(!session)
	{
		net->close();
		fail(State::Failed, "No match can be made from the data set");
		return;
	}
	limit = NetMessage::limitFor(session->match().chessSet());
	link.reset(new Lockstep(*session, side, rate, lastStep));
	link->keepStateIn(stateFolder, digest);
	link->measuredRoundTrip(net->roundTrip(), net->roundTripVariance());
	phase = State::Playing;
	line.clear();
	if(again)
	{
		rejoinLine = "The player of " + std::string(sideName(otherSide(side))) + " joined again: the match goes on "
			"from step " + std::to_string(session->match().steps());
		Log::info(rejoinLine);
		backUntil = now() + backShownMicroseconds;
	}
	else if(session->match().steps() > 0)
		Log::info(std::string(hosting ? "A player joined" : "Joined " + address) + ": the match of seed "
			+ std::to_string(seed) + " goes on from step " + std::to_string(session->match().steps())
			+ ", this side plays " + sideName(side));
	else
		Log::info(std::string(hosting ? "A player joined" : "Joined " + address) + ": the match starts from seed "
			+ std::to_string(seed) + ", this side plays " + sideName(side));
}

void NetMatch::handleMatchMessage(const NetConnection::Event &event)
{
	if(!playing())
		return;
	NetMessage message;
	std::string problem;
	if(!NetMessage::decode(event.data.data(), event.data.size(), limit, message, problem))
	{
		breakOff(problem);
		return;
	}
	const bool declaration = message.kind == NetMessage::Kind::Done;
	if(declaration != (event.channel == NetProtocol::declarationChannel))
	{
		breakOff(NetMessage::described(message.kind) + " on channel "
			+ std::to_string(event.channel));
		return;
	}
	problem = link->receive(message);
	if(!problem.empty())
		breakOff(problem);
	else
	{
		if(message.kind == NetMessage::Kind::Order)
			forward(message);
		followLockstep();
	}
}

void NetMatch::followLockstep()
{
	if(!link || !playing())
		return;
	if(link->state() == Lockstep::State::OutOfSync)
	{
		phase = State::OutOfSync;
		line = "Out of sync at step " + std::to_string(link->outOfSyncStep());
		Log::error(line + ": hash " + Fnv1a::hex(link->ownHashAtFault()) + " here, "
			+ Fnv1a::hex(link->peerHashAtFault()) + " on the other side; "
			+ (link->savedState().empty() ? std::string("the save of that step could not be written")
				: "the save of that step is " + link->savedState()));
	}
	else if(link->state() == Lockstep::State::Finished)
	{
		// The screen shows the end as ever.
		phase = State::Finished;
		line.clear();
	}
	else if(const std::string late = link->overdue(); !late.empty())
		breakOff(late);
}

void NetMatch::breakOff(const std::string &reason)
{
	if(!net)
		return;
	net->drop();
	// A player who breaks the rules on its way back in is dropped; the wait
	// goes on.
	if(rejoinOpen)
	{
		Log::warning("Disconnected a player: " + reason);
		greeted = false;
		return;
	}
	if(!link)
	{
		// A player that breaks the rules before the match starts is
		// dropped, and the host waits for another.
		if(hosting)
		{
			Log::warning("Disconnected a player: " + reason);
			waitForPlayer();
		}
		else
			fail(State::Broken, "Disconnected the host: " + reason);
		return;
	}
	fail(State::Broken, "Disconnected the other player: " + reason);
}

void NetMatch::disconnected()
{
	if(!link)
	{
		if(hosting)
		{
			if(phase == State::Waiting)
				waitForPlayer();
			return;
		}
		if(phase == State::Connecting)
			fail(State::Failed, greeted ? "The host at " + address + " closed the connection"
				: "Nobody answered at " + address);
		return;
	}
	// The other machine leaves as soon as it has seen both ends agree,
	// which may be before this one has looked.
	followLockstep();
	if(!playing())
		return;
	phase = State::Left;
	line = "The other player left";
	Log::info(line + " at step " + std::to_string(session->match().steps()));
	otherLeft();
}

void NetMatch::otherLeft()
{
	// A joiner whose host waits for it says in the log how to join again.
	if(!hosting)
	{
		std::string hint = rejoinStatus();
		std::replace(hint.begin(), hint.end(), '\n', ' ');
		if(!hint.empty())
			Log::info(hint);
		return;
	}
	if(matchTerms.rejoinSeconds <= 0 || !link)
		return;
	rejoinOpen = true;
	greeted = false;
	rejoinUntil = now() + int64_t(matchTerms.rejoinSeconds) * 1000000;
	rejoinLine = "Waiting up to " + std::to_string(matchTerms.rejoinSeconds) + " seconds for the player of "
		+ sideName(otherSide(ownSide)) + " to join again on port " + std::to_string(port());
	Log::info(rejoinLine);
}

void NetMatch::rejoin(const NetMessage &hello)
{
	const Side left = otherSide(ownSide);
	const uint8_t differs = differencesOf(hello, digest);
	const bool wrongSide = hello.asksSide && hello.side != left;
	if(differs || wrongSide || hello.token != playerToken)
	{
		send(NetMessage::refuse(digest, differs ? differs : wrongSide ? NetMessage::sideDiffers
			: NetMessage::tokenDiffers));
		net->close();
		greeted = false;
		refused = "Refused a player: " + (differs ? differenceText(differs, hello.version, hello.digest, digest)
			: wrongSide ? std::string("it asked to join again as ") + sideName(hello.side) + ", and " + sideName(left)
				+ " left the match"
			: hello.token == 0 ? std::string("it showed no rejoin token, which the player of ") + sideName(left)
				+ " was given"
			: std::string("its rejoin token is not the one the player of ") + sideName(left) + " was given");
		Log::warning(refused);
		return;
	}
	// The match as it stands goes to the player, who loads it as a save;
	// the orders already given for later steps are in it.
	const std::string save = SaveFormat::text(*session, SaveView(), digest);
	NetMessage message = NetMessage::saved(digest, matchTerms.seed, left, matchTerms.rate, matchTerms.lastStep, save);
	message.token = playerToken;
	message.rejoinSeconds = matchTerms.rejoinSeconds;
	if(!saveTooLong(save.size()).empty())
	{
		send(NetMessage::refuse(digest, NetMessage::matchTooLong));
		net->close();
		greeted = false;
		refused = "Refused a player: the match, " + std::to_string(save.size()) + " bytes saved, is too long to send";
		Log::warning(refused);
		return;
	}
	rejoinOpen = false;
	// What this side gave while the other was away goes to the watchers
	// before its lockstep does.
	std::vector<NetMessage> reliable, declarations;
	link->collect(now(), reliable, declarations);
	for(const NetMessage &given : reliable)
		forward(given);
	link.reset();
	send(message);
	begin(matchTerms.seed, ownSide, matchTerms.rate, matchTerms.lastStep, nullptr, true);
	if(phase == State::Playing)
	{
		phase = State::Starting;
		startAt = now() + int64_t(net->roundTrip()) * 500;
	}
}

void NetMatch::checkTimers()
{
	const int64_t time = now();
	std::vector<uint32_t> silent;
	for(const auto &guest : guests)
		if(!guest.second.watching && time >= guest.second.deadline)
			silent.push_back(guest.first);
	for(uint32_t guest : silent)
		dropGuest(guest, "Disconnected a player: no hello within five seconds");
	if(phase == State::Starting && time >= startAt)
		phase = State::Playing;
	if(rejoinOpen && time >= rejoinUntil)
	{
		rejoinOpen = false;
		if(net && net->connected())
			net->drop();
		rejoinLine = "The player of " + std::string(sideName(otherSide(ownSide))) + " did not join again within "
			+ std::to_string(matchTerms.rejoinSeconds) + " seconds";
		rejoinWaitOver = true;
		Log::info(rejoinLine);
		return;
	}
	if(!net || !net->connected())
		return;
	if((!link || rejoinOpen) && greeted && time >= deadline)
	{
		if(hosting)
			breakOff("no hello within five seconds");
		else
		{
			net->drop();
			fail(State::Failed, "The host at " + address + " did not answer");
		}
		return;
	}
	if(link && playing() && time - lastHeard >= NetProtocol::silenceMicroseconds)
	{
		net->drop();
		phase = State::Left;
		line = "The other player left";
		Log::info(line + " at step " + std::to_string(session->match().steps()) + ": not heard for "
			+ std::to_string(NetProtocol::silenceMicroseconds / 1000000) + " seconds");
		otherLeft();
	}
	if(link)
		followLockstep();
}

void NetMatch::togglePause()
{
	if(link && playing())
		link->togglePause();
}

void NetMatch::leave()
{
	if(!net || (!net->connected() && net->guestCount() == 0))
		return;
	// The watchers hear how far both sides went before the host leaves.
	lastComplete = now() - NetProtocol::declarationMicroseconds;
	sendDue();
	net->close();
	net->closeGuests();
	// Up to a second of real time for what is queued and the goodbye to go
	// out, whatever clock the match reads.
	const int64_t until = SteadyTime::now() + 1000000;
	NetConnection::Event event;
	while((net->connected() || net->guestCount() > 0) && SteadyTime::now() < until)
		net->poll(10, event);
	net->dropGuests();
	guests.clear();
	// What is still queued waits for the other machine's acknowledgements,
	// which may not come in time (a busy machine, a slow link): the goodbye
	// then goes at once without them. Gone without a word, this machine
	// would be heard to leave only after its silence.
	if(net->connected())
		net->drop();
	if(playing())
	{
		phase = State::Left;
		line = "Left the match";
	}
}

std::string NetMatch::rejoinStatus() const
{
	const std::string other = sideName(otherSide(ownSide));
	if(hosting && rejoinOpen)
	{
		const int64_t left = std::max<int64_t>(0, (rejoinUntil - now() + 999999) / 1000000);
		char clock[32];
		std::snprintf(clock, sizeof clock, "%d:%02d", static_cast<int>(left / 60), static_cast<int>(left % 60));
		return "Waiting " + std::string(clock) + " more for the player of " + other + " to join again\nwith --join "
			"and this machine's address, port " + std::to_string(port());
	}
	if(hosting)
		return (playing() && now() < backUntil) || (phase == State::Left && rejoinWaitOver) ? rejoinLine : "";
	// A joiner whose link dropped may take its seat back with its token.
	if(phase == State::Left && hostRejoinSeconds > 0 && shownToken != 0)
		return "The host waits up to " + std::to_string(hostRejoinSeconds) + " seconds for " + sideName(ownSide)
			+ " to join again:\nstart the game again with --join " + address;
	return "";
}
