// Linked with every object of the libraries below ui (see CMakeLists.txt):
// it links only while none of them needs Qt Widgets or Print Support.
int main()
{
    return 0;
}
