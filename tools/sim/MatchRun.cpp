#include "MatchRun.h"

#include "commander/Commander.h"
#include "match/Match.h"
#include "match/MatchObserver.h"

#include <memory>
#include <vector>

void playMatch(Match &match, Strength white, Strength black, int32_t steps, MatchObserver *observer)
{
	std::vector<std::unique_ptr<Commander>> commanders;
	if(white != Strength::None)
		commanders.emplace_back(new Commander(match, Side::White, white));
	if(black != Strength::None)
		commanders.emplace_back(new Commander(match, Side::Black, black));
	Order order;
	for(int32_t i = 0; i < steps && !match.over(); ++i)
	{
		match.step();
		if(observer)
			observer->stepMade();
		for(const std::unique_ptr<Commander> &commander : commanders)
			if(commander->decide(order))
			{
				if(observer)
					observer->orderGiven(order);
				match.apply(order);
			}
	}
}
