// Does nothing and returns 0, the implicit result of main.
int main(){}
