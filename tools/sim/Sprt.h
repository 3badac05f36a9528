#pragma once

#include <string>

class Pentanomial;

// The sequential probability ratio test of a paired tournament: after each
// pair it weighs whether A is elo0 or elo1 rating points stronger than B
// (logistic Elo), and stops as soon as the evidence is strong enough for one
// of them, with the chances alpha of taking elo1 when elo0 holds and beta of
// taking elo0 when elo1 holds.
//
// The log-likelihood ratio is the generalised one over the pentanomial of
// pairs, as engine testing computes it: for each hypothesis the distribution
// of pair scores closest to the one seen whose mean is that hypothesis's
// score, the ratio of their likelihoods of what was seen. A pair score never
// seen yet counts as a thousandth of a pair, so that the first pairs cannot
// rule a hypothesis out on their own.
class Sprt {
public:
	enum class Verdict { Continue, H0, H1 };

	Sprt(double elo0, double elo1, double alpha, double beta);

	double llr(const Pentanomial &pairs) const;
	// log(beta / (1 - alpha)) and log((1 - beta) / alpha): at or below the
	// first it accepts elo0, at or above the second elo1.
	double lower() const { return lowerBound; }
	double upper() const { return upperBound; }
	Verdict verdict(const Pentanomial &pairs) const;

	double elo0() const { return hypothesis0; }
	double elo1() const { return hypothesis1; }
	double alpha() const { return falseH1; }
	double beta() const { return falseH0; }

	// "H0", "H1" or "none".
	static const char *verdictWord(Verdict verdict);

private:
	double hypothesis0, hypothesis1, falseH1, falseH0;
	double lowerBound, upperBound;
};
