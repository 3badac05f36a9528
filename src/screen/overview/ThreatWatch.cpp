#include "screen/overview/ThreatWatch.h"

const sf::Time ThreatWatch::noticeLength = sf::seconds(3.f);
const sf::Time ThreatWatch::quietNeeded = sf::seconds(10.f);
const sf::Time ThreatWatch::flashPeriod = sf::milliseconds(500);

void ThreatWatch::look(Side side, bool threatened, sf::Time now)
{
	if(side != watched)
		*this = ThreatWatch();
	watched = side;

	if(threatened)
	{
		// A threat that begins after ten quiet seconds, or the first one,
		// gets the notice; one that comes back sooner only the flashing.
		if(!threatNow)
		{
			threatBegan = now;
			if(!everThreatened || now - lastSeen >= quietNeeded)
			{
				noticeBegan = now;
				noticeGiven = true;
			}
		}
		lastSeen = now;
		everThreatened = true;
	}
	threatNow = threatened;
	notice = noticeGiven && now - noticeBegan < noticeLength;
	lit = threatened && (now - threatBegan).asMicroseconds() % flashPeriod.asMicroseconds()
		< flashPeriod.asMicroseconds() / 2;
}
