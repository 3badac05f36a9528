#include "Pentanomial.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {
	// Both ends of a 95% interval lie this many standard errors out.
	const double z95 = 1.959963984540054;
	const double infinity = std::numeric_limits<double>::infinity();
}

void Pentanomial::add(const Pentanomial &other)
{
	for(size_t k = 0; k < counts.size(); ++k)
		counts[k] += other.counts[k];
}

uint64_t Pentanomial::pairs() const
{
	uint64_t sum = 0;
	for(uint64_t count : counts)
		sum += count;
	return sum;
}

double Pentanomial::score() const
{
	const uint64_t n = pairs();
	if(!n)
		return 0.5;
	double sum = 0.0;
	for(size_t k = 0; k < counts.size(); ++k)
		sum += static_cast<double>(counts[k]) * (static_cast<double>(k) / 4.0);
	return sum / static_cast<double>(n);
}

double Pentanomial::variance() const
{
	const uint64_t n = pairs();
	if(!n)
		return 0.0;
	const double mean = score();
	double sum = 0.0;
	for(size_t k = 0; k < counts.size(); ++k)
	{
		const double off = static_cast<double>(k) / 4.0 - mean;
		sum += static_cast<double>(counts[k]) * off * off;
	}
	return sum / static_cast<double>(n);
}

EloRange Pentanomial::elo() const
{
	const uint64_t n = pairs();
	EloRange range;
	if(!n)
	{
		range.low = -infinity;
		range.high = infinity;
		return range;
	}
	const double mean = score();
	range.elo = eloOf(mean);
	// A sweep: the normal approximation has no spread to go on. The other
	// end is where a share of all-won pairs p would still give n wins in n
	// pairs 2.5% of the time, p^n = 0.025, with a lost pair scoring nothing.
	const double sweptShare = std::pow(0.025, 1.0 / static_cast<double>(n));
	if(count(4) == n)
	{
		range.low = eloOf(sweptShare);
		range.high = infinity;
		return range;
	}
	if(count(0) == n)
	{
		range.low = -infinity;
		range.high = eloOf(1.0 - sweptShare);
		return range;
	}
	const double spread = z95 * std::sqrt(variance() / static_cast<double>(n));
	range.low = eloOf(mean - spread);
	range.high = eloOf(mean + spread);
	return range;
}

double Pentanomial::scoreOf(double elo)
{
	return 1.0 / (1.0 + std::pow(10.0, -elo / 400.0));
}

double Pentanomial::eloOf(double score)
{
	if(score <= 0.0)
		return -infinity;
	if(score >= 1.0)
		return infinity;
	return -400.0 * std::log10(1.0 / score - 1.0);
}

std::string Pentanomial::eloText(double elo)
{
	if(std::isinf(elo))
		return elo > 0 ? "+inf" : "-inf";
	// No "-0.0": a difference that rounds to nothing has no sign.
	if(std::fabs(elo) < 0.05)
		elo = 0.0;
	char text[32];
	std::snprintf(text, sizeof(text), "%+.1f", elo);
	return text;
}
