#include "RoundRobin.h"

#include <algorithm>
#include <cmath>

namespace {
	// Drawn matches added to every pairing.
	const double priorDraws = 2.0;
}

int RoundRobin::index(const std::string &name)
{
	const auto found = std::find(names.begin(), names.end(), name);
	if(found != names.end())
		return static_cast<int>(found - names.begin());
	names.push_back(name);
	return static_cast<int>(names.size()) - 1;
}

void RoundRobin::add(const std::string &a, const std::string &b, double aPoints, double matches)
{
	const int i = index(a), j = index(b);
	if(i == j)
		return;
	points[{i, j}] += aPoints;
	points[{j, i}] += matches - aPoints;
	played[{i, j}] += matches;
	played[{j, i}] += matches;
}

bool RoundRobin::connected() const
{
	if(names.empty())
		return true;
	std::vector<bool> reached(names.size(), false);
	std::vector<int> next = {0};
	reached[0] = true;
	while(!next.empty())
	{
		const int at = next.back();
		next.pop_back();
		for(const auto &entry : played)
			if(entry.first.first == at && !reached[static_cast<size_t>(entry.first.second)])
			{
				reached[static_cast<size_t>(entry.first.second)] = true;
				next.push_back(entry.first.second);
			}
	}
	return std::all_of(reached.begin(), reached.end(), [](bool r) { return r; });
}

std::vector<std::pair<std::string, double>> RoundRobin::ratings() const
{
	// Each player's strength g = 10^(rating / 400), so that g_i / (g_i + g_j)
	// is i's expected score against j. The likeliest strengths satisfy
	// g_i = points_i / sum_j matches_ij / (g_i + g_j), which, applied over and
	// over, climbs to them (Zermelo's iteration).
	const size_t n = names.size();
	std::vector<double> totalPoints(n, 0.0);
	for(const auto &entry : points)
		totalPoints[static_cast<size_t>(entry.first.first)] += entry.second + priorDraws / 2.0;
	std::vector<double> strength(n, 1.0);
	for(int round = 0; round < 1000000; ++round)
	{
		std::vector<double> next(n, 0.0);
		for(size_t i = 0; i < n; ++i)
		{
			double sum = 0.0;
			for(const auto &entry : played)
				if(static_cast<size_t>(entry.first.first) == i)
				{
					const size_t j = static_cast<size_t>(entry.first.second);
					sum += (entry.second + priorDraws) / (strength[i] + strength[j]);
				}
			next[i] = sum > 0.0 ? totalPoints[i] / sum : strength[i];
		}
		// Only the ratios count: the first player stays at 1.
		double change = 0.0;
		for(size_t i = 0; i < n; ++i)
		{
			next[i] /= next[0];
			change = std::max(change, std::fabs(std::log(next[i] / strength[i])));
		}
		strength = next;
		if(change < 1e-14)
			break;
	}
	std::vector<std::pair<std::string, double>> rated;
	for(size_t i = 0; i < n; ++i)
		rated.emplace_back(names[i], 400.0 * std::log10(strength[i]));
	return rated;
}
