/*
 * Keeps the orders in a map by step, each step as two lists read one after the other, so that an
 * order's side alone decides which list it joins; count moves with every change.
 */
#include "session/ScheduledOrders.h"

void ScheduledOrders::add(const Order &order, int32_t step)
{
	StepOrders &orders = steps[step];
	if(order.side == Side::White)
		orders.upToLastWhite.push_back(order);
	else
		orders.blackAfter.push_back(order);
	++count;
}

void ScheduledOrders::append(const Scheduled &scheduled)
{
	StepOrders &orders = steps[scheduled.step];
	if(scheduled.order.side == Side::White)
	{
		// It becomes the step's last White order: the Black ones before it
		// stay before it.
		orders.upToLastWhite.insert(orders.upToLastWhite.end(), orders.blackAfter.begin(), orders.blackAfter.end());
		// Must be emptied after the copy, or these Black orders would be given out twice.
		orders.blackAfter.clear();
		orders.upToLastWhite.push_back(scheduled.order);
	}
	else
		orders.blackAfter.push_back(scheduled.order);
	++count;
}

std::vector<Order> ScheduledOrders::takeDueBy(int32_t step)
{
	std::vector<Order> due;
	// The first step after the one asked for, so orders of that step and of earlier ones still
	// held are all taken.
	const auto end = steps.upper_bound(step);
	for(auto at = steps.begin(); at != end; ++at)
		for(const std::vector<Order> *part : {&at->second.upToLastWhite, &at->second.blackAfter})
			due.insert(due.end(), part->begin(), part->end());
	steps.erase(steps.begin(), end);
	count -= due.size();
	return due;
}

std::vector<ScheduledOrders::Scheduled> ScheduledOrders::list() const
{
	std::vector<Scheduled> all;
	all.reserve(count);
	for(const auto &at : steps)
		for(const std::vector<Order> *part : {&at.second.upToLastWhite, &at.second.blackAfter})
			for(const Order &order : *part)
				all.push_back(Scheduled{at.first, order});
	return all;
}

void ScheduledOrders::clear()
{
	steps.clear();
	count = 0;
}
