#include "Sprt.h"

#include "Pentanomial.h"

#include <array>
#include <cmath>

namespace {
	using Shares = std::array<double, 5>;

	// A pair score never seen counts as this many pairs.
	const double unseen = 1e-3;

	double value(size_t k)
	{
		return static_cast<double>(k) / 4.0;
	}

	// The distribution of pair scores of mean s that is likeliest to have
	// given the shares seen: share_k / (1 + t (x_k - s)), t found where its
	// mean is s. The mean falls as t grows, and t stays where every
	// denominator is positive, so halving the interval finds it.
	double tilt(const Shares &seen, double s)
	{
		double low = -1.0 / (1.0 - s), high = 1.0 / s;
		for(int i = 0; i < 200; ++i)
		{
			const double t = (low + high) / 2.0;
			if(t <= low || t >= high)
				break;
			double sum = 0.0;
			for(size_t k = 0; k < seen.size(); ++k)
				sum += seen[k] * (value(k) - s) / (1.0 + t * (value(k) - s));
			(sum > 0.0 ? low : high) = t;
		}
		return (low + high) / 2.0;
	}
}

Sprt::Sprt(double elo0, double elo1, double alpha, double beta)
	: hypothesis0(elo0), hypothesis1(elo1), falseH1(alpha), falseH0(beta),
	lowerBound(std::log(beta / (1.0 - alpha))), upperBound(std::log((1.0 - beta) / alpha))
{
}

double Sprt::llr(const Pentanomial &pairs) const
{
	if(!pairs.pairs())
		return 0.0;
	Shares seen;
	double total = 0.0;
	for(size_t k = 0; k < seen.size(); ++k)
	{
		const uint64_t count = pairs.count(static_cast<int>(k));
		seen[k] = count ? static_cast<double>(count) : unseen;
		total += seen[k];
	}
	for(double &share : seen)
		share /= total;
	const double s0 = Pentanomial::scoreOf(hypothesis0), s1 = Pentanomial::scoreOf(hypothesis1);
	const double t0 = tilt(seen, s0), t1 = tilt(seen, s1);
	double sum = 0.0;
	for(size_t k = 0; k < seen.size(); ++k)
		sum += seen[k] * std::log((1.0 + t0 * (value(k) - s0)) / (1.0 + t1 * (value(k) - s1)));
	return total * sum;
}

Sprt::Verdict Sprt::verdict(const Pentanomial &pairs) const
{
	const double ratio = llr(pairs);
	if(ratio >= upperBound)
		return Verdict::H1;
	if(ratio <= lowerBound)
		return Verdict::H0;
	return Verdict::Continue;
}

const char *Sprt::verdictWord(Verdict verdict)
{
	switch(verdict)
	{
		case Verdict::H0:
			return "H0";
		case Verdict::H1:
			return "H1";
		case Verdict::Continue:
			break;
	}
	return "none";
}
